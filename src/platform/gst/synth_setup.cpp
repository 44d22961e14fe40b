#include "platform/gst/synth_setup.h"

namespace dorvane {

namespace {

constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
// fluiddec's own gain (0.2) leaves General MIDI files far quieter than wave and MP3 files.
constexpr double kSynthGain = 1.5;

}  // namespace

void SetUpSynth(GstElement* element) {
    GstElementFactory* factory = gst_element_get_factory(element);
    if (factory == nullptr || g_strcmp0(GST_OBJECT_NAME(factory), "fluiddec") != 0) return;
    if (g_file_test(kSoundFont, G_FILE_TEST_IS_REGULAR)) {
        g_object_set(element, "soundfont", kSoundFont, nullptr);
    }
    g_object_set(element, "synth-gain", kSynthGain, nullptr);
}

}  // namespace dorvane
