/*
 * Plays a sine tone through a GStreamer pipeline built anew for each beep, and returns while it
 * still sounds. A beep first drops the one before it, so at most one pipeline and one release
 * timer exist at a time. The timer takes the pipeline down on the main context that was the
 * thread's default at construction, so that context must be running for the release to happen.
 */
#include "platform/linux/tone_beeper.h"

#include <gst/gst.h>

#include <algorithm>
#include <utility>

#include "platform/linux/gst_output.h"

namespace dorvane {

namespace {

constexpr int kSamplesPerBuffer = 441;  // 10 ms at 44.1 kHz
constexpr guint kLingerMs = 500;

}  // namespace

struct ToneBeeper::Impl {
    std::string sink;  // empty: the desktop's default output
    GMainContext* context = g_main_context_ref_thread_default();
    GstElement* pipeline = nullptr;
    GSource* release = nullptr;

    ~Impl() {
        stop();
        g_main_context_unref(context);
    }

    void stop() {
        // This also runs inside the timer's own callback. GLib holds a reference while it
        // dispatches, so the source may be destroyed and unreferenced here.
        if (release != nullptr) {
            g_source_destroy(release);
            g_source_unref(release);
            release = nullptr;
        }
        if (pipeline != nullptr) {
            gst_element_set_state(pipeline, GST_STATE_NULL);
            gst_object_unref(pipeline);
            pipeline = nullptr;
        }
    }

    static gboolean OnRelease(gpointer self) {
        static_cast<Impl*>(self)->stop();
        return G_SOURCE_REMOVE;
    }
};

ToneBeeper::ToneBeeper() : ToneBeeper(std::string()) {}

ToneBeeper::ToneBeeper(std::string sinkDescription) : impl_(std::make_unique<Impl>()) {
    EnsureGstInitialised();
    impl_->sink = std::move(sinkDescription);
}

ToneBeeper::~ToneBeeper() = default;

bool ToneBeeper::beep(int hz, int ms) {
    Impl& d = *impl_;
    d.stop();
    // Whole 10 ms buffers, rounded down but at least one: 255 ms gives 25 buffers, 5 ms gives 1.
    const int buffers = std::max(1, ms / 10);
    // Only numbers of our own and the sink given at construction go into the description.
    const std::string description =
        "audiotestsrc wave=sine volume=0.5 freq=" + std::to_string(std::clamp(hz, 20, 20000)) +
        " samplesperbuffer=" + std::to_string(kSamplesPerBuffer) +
        " num-buffers=" + std::to_string(buffers) +
        " ! audio/x-raw,rate=44100,channels=1 ! audioconvert ! audioresample ! " +
        (d.sink.empty() ? std::string("autoaudiosink name=out") : d.sink);
    GError* error = nullptr;
    GstElement* pipeline = gst_parse_launch(description.c_str(), &error);
    if (error != nullptr) {
        g_clear_error(&error);
        // A parse error can still come with a partly built element; sinking its floating reference
        // first lets the unref free it.
        if (pipeline != nullptr) gst_object_unref(gst_object_ref_sink(pipeline));
        return false;
    }
    if (pipeline == nullptr) return false;
    d.pipeline = GST_ELEMENT(gst_object_ref_sink(pipeline));
    if (gst_element_set_state(d.pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        d.stop();
        return false;
    }
    // autoaudiosink settles on a fake sink when no real one works, and a silent beep must not
    // count as played.
    if (d.sink.empty()) {
        GstElement* out = gst_bin_get_by_name(GST_BIN(d.pipeline), "out");
        const bool fake = out != nullptr && FellBackToFakeSink(out);
        if (out != nullptr) gst_object_unref(out);
        if (fake) {
            d.stop();
            return false;
        }
    }
    // A beep of 250 ms is released after 750 ms, which leaves time for sound still queued in the
    // output.
    d.release = g_timeout_source_new(static_cast<guint>(std::max(0, ms)) + kLingerMs);
    g_source_set_callback(d.release, Impl::OnRelease, &d, nullptr);
    g_source_attach(d.release, d.context);
    return true;
}

}  // namespace dorvane
