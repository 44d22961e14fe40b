#include "platform/gst/gst_output.h"

#include <future>
#include <mutex>

namespace dorvane {

namespace {

// The elements every player is built from, and those a player of the program's own sounds
// (MP3 and wave files) is made of on the desktop's sound server: their plugins are loaded
// with the start, off the thread that asks for the sound, so that the first open costs
// next to nothing more than the later ones. An element that is not installed is skipped.
constexpr const char* kPlayerElements[] = {
    "playbin",      "autoaudiosink", "fakesink", "pushfilesrc",    "uridecodebin",
    "decodebin",    "typefind",      "wavparse", "mpegaudioparse", "mpg123audiodec",
    "audioconvert", "audioresample", "pulsesink"};

void StartGst() {
    gst_init(nullptr, nullptr);
    for (const char* name : kPlayerElements) {
        if (GstElementFactory* factory = gst_element_factory_find(name)) {
            if (GstPluginFeature* loaded = gst_plugin_feature_load(GST_PLUGIN_FEATURE(factory)))
                gst_object_unref(loaded);
            gst_object_unref(factory);
        }
    }
}

std::once_flag startOnce;
std::shared_future<void> started;

void Begin(std::launch how) {
    std::call_once(startOnce, [how] { started = std::async(how, StartGst).share(); });
}

}  // namespace

void EnsureGstInitialised() {
    Begin(std::launch::deferred);
    started.wait();
}

void StartGstInBackground() {
    Begin(std::launch::async);
}

bool FellBackToFakeSink(GstElement* autoSink) {
    if (!GST_IS_BIN(autoSink)) return false;
    bool fake = false;
    GstIterator* it = gst_bin_iterate_recurse(GST_BIN(autoSink));
    GValue item = G_VALUE_INIT;
    while (gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
        auto* element = GST_ELEMENT(g_value_get_object(&item));
        GstElementFactory* factory = gst_element_get_factory(element);
        if (factory != nullptr && g_strcmp0(GST_OBJECT_NAME(factory), "fakesink") == 0) fake = true;
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(it);
    return fake;
}

}  // namespace dorvane
