// What the program finds in its sound module (dorvane-sound.so): the GStreamer sound
// devices, kept out of the program so that GStreamer and its libraries are loaded when a
// sound is first wanted instead of at every start-up. The beeps do not come from it
// (pulse_tones.h): they are what the alarm falls back to when the module does not load.
//
// The module and the program come from one build: the module is looked for only in the
// program's own installation (SoundModuleFor, data_folder.h), and loaded from the copy of
// it read at start-up (sound_library.h), never from the library search path.
#pragma once

#include "ports/media_device.h"

namespace dorvane {

struct SoundModule {
    // A new sound device playing to the desktop's default audio output; the caller owns it.
    MediaDevice* (*newMediaDevice)();
};

// The name of the module's file, and of the function that gives its SoundModule.
inline constexpr const char* kSoundModuleFile = "dorvane-sound.so";
inline constexpr const char* kSoundModuleEntry = "dorvane_sound_module";

}  // namespace dorvane

extern "C" const dorvane::SoundModule* dorvane_sound_module();
