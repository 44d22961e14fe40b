// MIDI files are played by fluiddec: every player and decoder sets it up the same way.
#pragma once

#include <gst/gst.h>

namespace dorvane {

// Gives a fluiddec the TimGM6mb sound font (when installed) and a gain that puts General MIDI
// files level with wave and MP3 files; any other element is left as it is.
void SetUpSynth(GstElement* element);

}  // namespace dorvane
