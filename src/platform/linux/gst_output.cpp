/*
 * Runs gst_init once for the whole process, and walks an automatic sink's children, nested bins
 * included, for one whose factory is named fakesink.
 */
#include "platform/linux/gst_output.h"

#include <mutex>

namespace dorvane {

void EnsureGstInitialised() {
    static std::once_flag once;
    std::call_once(once, [] { gst_init(nullptr, nullptr); });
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
        // The value holds a reference to the element, dropped here before the next step refills
        // it.
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(it);
    return fake;
}

}  // namespace dorvane
