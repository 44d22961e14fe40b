#include "platform/gst/tone_beeper.h"

#include <gst/gst.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/gst/gst_output.h"

namespace dorvane {

namespace {

constexpr int kSamplesPerBuffer = 441;  // 10 ms at 44.1 kHz
constexpr guint kLingerMs = 500;
constexpr int kGapMs = 80;  // silence between two beeps, so that they are heard as two

}  // namespace

// One tone's player, let go kLingerMs after its tone ends.
struct ToneBeeper::Tone {
    ToneBeeper::Impl* owner = nullptr;
    GstElement* pipeline = nullptr;
    GSource* release = nullptr;
    GSource* start = nullptr;  // a tone waiting for the one before it to end
    std::string description;
    int ms = 0;

    ~Tone() {
        for (GSource* source : {release, start}) {
            if (source != nullptr) {
                g_source_destroy(source);
                g_source_unref(source);
            }
        }
        if (pipeline != nullptr) {
            gst_element_set_state(pipeline, GST_STATE_NULL);
            gst_object_unref(pipeline);
        }
    }
};

struct ToneBeeper::Impl {
    std::string sink;  // empty: the desktop's default output
    GMainContext* context = g_main_context_ref_thread_default();
    std::vector<std::unique_ptr<Tone>> tones;
    gint64 busyUntilUs = 0;  // when the last tone asked for ends (monotonic)
    bool lastPlayed = true;

    ~Impl() {
        tones.clear();
        g_main_context_unref(context);
    }

    void forget(Tone* tone) {
        std::erase_if(tones, [tone](const std::unique_ptr<Tone>& t) { return t.get() == tone; });
    }

    GSource* after(int ms, GSourceFunc callback, Tone* tone) {
        GSource* source = g_timeout_source_new(static_cast<guint>(std::max(0, ms)));
        g_source_set_callback(source, callback, tone, nullptr);
        g_source_attach(source, context);
        return source;
    }

    static gboolean OnRelease(gpointer data) {
        auto* tone = static_cast<Tone*>(data);
        tone->owner->forget(tone);
        return G_SOURCE_REMOVE;
    }

    static gboolean OnStart(gpointer data) {
        auto* tone = static_cast<Tone*>(data);
        g_source_unref(tone->start);
        tone->start = nullptr;
        Impl* owner = tone->owner;
        owner->lastPlayed = owner->play(*tone);
        if (!owner->lastPlayed) owner->forget(tone);
        return G_SOURCE_REMOVE;
    }

    bool play(Tone& tone) {
        GError* error = nullptr;
        GstElement* pipeline = gst_parse_launch(tone.description.c_str(), &error);
        if (error != nullptr) {
            g_clear_error(&error);
            if (pipeline != nullptr) gst_object_unref(gst_object_ref_sink(pipeline));
            return false;
        }
        if (pipeline == nullptr) return false;
        tone.pipeline = GST_ELEMENT(gst_object_ref_sink(pipeline));
        if (gst_element_set_state(tone.pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
            return false;
        }
        if (sink.empty()) {
            GstElement* out = gst_bin_get_by_name(GST_BIN(tone.pipeline), "out");
            const bool fake = out != nullptr && FellBackToFakeSink(out);
            if (out != nullptr) gst_object_unref(out);
            if (fake) return false;
        }
        tone.release = after(tone.ms + static_cast<int>(kLingerMs), OnRelease, &tone);
        return true;
    }
};

ToneBeeper::ToneBeeper() : ToneBeeper(std::string()) {}

ToneBeeper::ToneBeeper(std::string sinkDescription) : impl_(std::make_unique<Impl>()) {
    impl_->sink = std::move(sinkDescription);
}

ToneBeeper::~ToneBeeper() = default;

bool ToneBeeper::beep(int hz, int ms) {
    // GStreamer is started by the first beep, unless a sound device was made ready before.
    EnsureGstInitialised();
    Impl& d = *impl_;
    ms = std::max(10, ms);
    const int buffers = ms / 10;
    auto tone = std::make_unique<Tone>();
    tone->owner = &d;
    tone->ms = ms;
    // Only numbers of our own and the sink given at construction go into the description.
    tone->description =
        "audiotestsrc wave=sine volume=0.5 freq=" + std::to_string(std::clamp(hz, 20, 20000)) +
        " samplesperbuffer=" + std::to_string(kSamplesPerBuffer) +
        " num-buffers=" + std::to_string(buffers) +
        " ! audio/x-raw,rate=44100,channels=1 ! audioconvert ! audioresample ! " +
        (d.sink.empty() ? std::string("autoaudiosink name=out") : d.sink);

    // A beep while another sounds follows it after a short silence instead of cutting it.
    const gint64 now = g_get_monotonic_time();
    const gint64 waitUs = d.busyUntilUs - now;
    if (waitUs > 0) {
        d.busyUntilUs += (static_cast<gint64>(ms) + kGapMs) * 1000;
        Tone* raw = tone.get();
        d.tones.push_back(std::move(tone));
        raw->start = d.after(static_cast<int>((waitUs + 999) / 1000), Impl::OnStart, raw);
        return d.lastPlayed;  // the output that took the last tone takes this one
    }
    const bool played = d.play(*tone);
    d.lastPlayed = played;
    if (!played) return false;
    d.busyUntilUs = now + (static_cast<gint64>(ms) + kGapMs) * 1000;
    d.tones.push_back(std::move(tone));
    return true;
}

}  // namespace dorvane
