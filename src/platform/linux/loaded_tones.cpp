/*
 * Passes beeps to the sound module's tones, made once; after a failed load the next beep asks
 * again.
 */
#include "platform/linux/loaded_tones.h"

namespace dorvane {

LoadedTones::LoadedTones(SoundLibrary& library) : library_(library) {}

bool LoadedTones::beep(int hz, int ms) {
    if (!tones_) {
        const SoundModule* module = library_.load();
        if (!module) return false;
        tones_.reset(module->newTones());
    }
    return tones_->beep(hz, ms);
}

}  // namespace dorvane
