// The sound module's entry: the GStreamer devices served to the clock from its sound helper.
#include "platform/linux/sound_module.h"

#include "platform/gst/sound_helper_server.h"

namespace {

constexpr dorvane::SoundModule kModule{&dorvane::ServeSoundHelper};

}  // namespace

extern "C" __attribute__((visibility("default"))) const dorvane::SoundModule*
dorvane_sound_module() {
    return &kModule;
}
