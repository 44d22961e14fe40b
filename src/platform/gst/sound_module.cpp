// The sound module's entry: the GStreamer devices and tones, for the program that loads it.
#include "platform/linux/sound_module.h"

#include "platform/gst/gst_media_device.h"
#include "platform/gst/tone_beeper.h"

namespace {

dorvane::MediaDevice* NewMediaDevice() {
    return new dorvane::GstMediaDevice();
}
dorvane::Tones* NewTones() {
    return new dorvane::ToneBeeper();
}

constexpr dorvane::SoundModule kModule{&NewMediaDevice, &NewTones};

}  // namespace

extern "C" __attribute__((visibility("default"))) const dorvane::SoundModule*
dorvane_sound_module() {
    return &kModule;
}
