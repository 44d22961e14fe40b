// The sound module's entry: the GStreamer devices, for the program that loads it.
#include "platform/linux/sound_module.h"

#include "platform/gst/gst_media_device.h"

namespace {

dorvane::MediaDevice* NewMediaDevice() {
    return new dorvane::GstMediaDevice();
}

constexpr dorvane::SoundModule kModule{&NewMediaDevice};

}  // namespace

extern "C" __attribute__((visibility("default"))) const dorvane::SoundModule*
dorvane_sound_module() {
    return &kModule;
}
