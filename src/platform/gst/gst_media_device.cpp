#include "platform/gst/gst_media_device.h"

#include <gst/gst.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <utility>

#include "platform/gst/decoded_loop.h"
#include "platform/gst/gst_output.h"
#include "platform/gst/synth_setup.h"

namespace dorvane {

namespace {

// How long a command waits on the stream before it goes on and lets the stream
// answer later: the UI thread is never held longer than this.
constexpr GstClockTime kShortWait = 40 * GST_MSECOND;
// A looped file of this length or more plays once, as does one too short to be heard: each
// then ends with its notice, on which the caller plays it again. The alarm rings for a minute
// at most; a file whose length is not known yet is looped from memory up to
// DecodedLoop::kMostBytes.
constexpr gint64 kShortestLoop = 20 * static_cast<gint64>(GST_MSECOND);
constexpr gint64 kLongestLoop = 70 * static_cast<gint64>(GST_SECOND);
// playbin's flags: audio and software volume only, so pictures in a file are never shown.
constexpr guint kPlayFlagAudio = 0x2;
constexpr guint kPlayFlagSoftVolume = 0x10;

std::int32_t ToMs(gint64 ns) {
    if (ns <= 0) return 0;
    const gint64 ms = ns / static_cast<gint64>(GST_MSECOND);
    return static_cast<std::int32_t>(std::min<gint64>(ms, INT32_MAX));
}

// A file address, and the same file read by pushfilesrc, which streams it to the parser.
constexpr std::size_t kFileSchemeLength = sizeof "file" - 1;
constexpr const char* kPushFileScheme = "pushfile";

// True when the file starts as a RIFF wave file does.
bool IsWaveFile(const char* path) {
    char head[12] = {};
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return false;
    const std::size_t got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    return got == sizeof head && std::memcmp(head, "RIFF", 4) == 0 &&
           std::memcmp(head + 8, "WAVE", 4) == 0;
}

std::string TakeErrorText(GstMessage* message) {
    GError* error = nullptr;
    gst_message_parse_error(message, &error, nullptr);
    std::string text = error != nullptr && error->message != nullptr ? error->message : "";
    g_clear_error(&error);
    return text.empty() ? "The sound device reported an error." : text;
}

void SetUpElement(GstElement* /*playbin*/, GstElement* element, gpointer /*data*/) {
    SetUpSynth(element);
}

}  // namespace

struct GstMediaDevice::Impl {
    std::string sinkDescription;  // empty: the desktop's default output
    bool built = false;           // the player below has been made
    GstElement* playbin = nullptr;
    GstElement* autoSink = nullptr;  // only when playing to the default output
    GstBus* bus = nullptr;
    GMainContext* context = nullptr;
    GSource* busWatch = nullptr;
    GSource* idle = nullptr;
    std::string setupError;  // why no file can ever be opened, when that is so
    std::function<void(NotifyReason)> handler;
    std::deque<NotifyReason> notices;
    bool opened = false;
    bool playing = false;     // play() was the last command of a play, stop or rewind
    bool atEnd = false;       // the stream of the current play reached its end
    bool broken = false;      // the stream of the current play failed
    bool prerolled = false;   // the open file is ready (or failed): its checks are done
    bool unplayable = false;  // the open file turned out to hold no sound after open() returned
    bool notifyPending = false;
    gint64 durationNs = -1;
    gint64 playStartUs = 0;  // when the current play was started (monotonic)
    GstClockTime openWait = kShortWait;
    // The loop, read by the decoded loop's streaming thread at the end of each pass.
    std::atomic<bool> loop{false};
    std::string uri;  // of the open file
    // The looped play in progress, from memory (appsrc://) instead of the file.
    std::unique_ptr<DecodedLoop> memoryLoop;

    explicit Impl(std::string sinkDescription);
    ~Impl();

    // Makes the player on first use.
    void build();

    void post(NotifyReason reason);
    void settle(NotifyReason reason);
    void pump();
    void handle(GstMessage* message);
    void dropQueuedMessages();
    void release();
    void reset();
    std::string checkPrerolled();
    bool loopsFromMemory();
    void startMemoryLoop();
    void leaveMemoryLoop();
    GstState targetState();
    gint64 duration();

    static gboolean OnBusMessage(GstBus* bus, GstMessage* message, gpointer self);
    static void OnSourceSetup(GstElement* playbin, GstElement* source, gpointer self);
    static gboolean OnIdle(gpointer self);
};

GstMediaDevice::Impl::Impl(std::string sink)
    : sinkDescription(std::move(sink)), context(g_main_context_ref_thread_default()) {}

void GstMediaDevice::Impl::build() {
    if (built) return;
    built = true;
    EnsureGstInitialised();

    playbin = gst_element_factory_make("playbin", nullptr);
    if (playbin == nullptr) {
        setupError = "GStreamer's playbin is not installed.";
        return;
    }
    gst_object_ref_sink(playbin);
    g_object_set(playbin, "flags", kPlayFlagAudio | kPlayFlagSoftVolume, nullptr);
    g_signal_connect(playbin, "element-setup", G_CALLBACK(SetUpElement), nullptr);
    g_signal_connect(playbin, "source-setup", G_CALLBACK(OnSourceSetup), this);
    // Pictures in a file (cover art, a picture opened as a sound) go nowhere: without these
    // playbin probes video outputs, and some of them crash on a machine without a display.
    g_object_set(playbin, "video-sink", gst_element_factory_make("fakesink", nullptr), "text-sink",
                 gst_element_factory_make("fakesink", nullptr), nullptr);

    GstElement* sink = nullptr;
    if (!sinkDescription.empty()) {
        GError* error = nullptr;
        sink = gst_parse_bin_from_description(sinkDescription.c_str(), TRUE, &error);
        if (sink == nullptr || error != nullptr) {
            setupError = std::string("The audio output could not be set up: ") +
                         (error != nullptr ? error->message : sinkDescription);
            g_clear_error(&error);
        }
    } else {
        sink = gst_element_factory_make("autoaudiosink", nullptr);
        if (sink == nullptr) setupError = "No audio output device.";
        autoSink = sink;
    }
    if (sink != nullptr) g_object_set(playbin, "audio-sink", sink, nullptr);

    bus = gst_element_get_bus(playbin);
    busWatch = gst_bus_create_watch(bus);
    // A bus watch calls a GstBusFunc through the GSourceFunc slot (void (*)() is the neutral
    // function type that makes the cast well defined).
    g_source_set_callback(busWatch,
                          reinterpret_cast<GSourceFunc>(reinterpret_cast<void (*)()>(OnBusMessage)),
                          this, nullptr);
    g_source_attach(busWatch, context);
}

GstMediaDevice::Impl::~Impl() {
    leaveMemoryLoop();
    if (idle != nullptr) {
        g_source_destroy(idle);
        g_source_unref(idle);
    }
    if (busWatch != nullptr) {
        g_source_destroy(busWatch);
        g_source_unref(busWatch);
    }
    if (playbin != nullptr) {
        gst_element_set_state(playbin, GST_STATE_NULL);
        gst_object_unref(playbin);
    }
    if (bus != nullptr) gst_object_unref(bus);
    if (context != nullptr) g_main_context_unref(context);
}

void GstMediaDevice::Impl::post(NotifyReason reason) {
    notices.push_back(reason);
    if (idle != nullptr) return;
    idle = g_idle_source_new();
    g_source_set_callback(idle, OnIdle, this, nullptr);
    g_source_attach(idle, context);
}

// Ends the pending notice of the current play, if there is one, with the given reason.
void GstMediaDevice::Impl::settle(NotifyReason reason) {
    if (!notifyPending) return;
    notifyPending = false;
    post(reason);
}

gboolean GstMediaDevice::Impl::OnIdle(gpointer self) {
    auto* impl = static_cast<Impl*>(self);
    g_source_unref(impl->idle);
    impl->idle = nullptr;
    std::deque<NotifyReason> due;
    due.swap(impl->notices);
    // The handler may issue new commands; their notices go to a fresh idle source.
    const auto handler = impl->handler;
    for (const NotifyReason reason : due) {
        if (handler) handler(reason);
    }
    return G_SOURCE_REMOVE;
}

// Playing from memory: the appsrc playbin made for "appsrc://" is fed by the decoded loop.
void GstMediaDevice::Impl::OnSourceSetup(GstElement* /*playbin*/, GstElement* source,
                                         gpointer self) {
    auto* impl = static_cast<Impl*>(self);
    GstElementFactory* factory = gst_element_get_factory(source);
    if (impl->memoryLoop && factory != nullptr &&
        g_strcmp0(GST_OBJECT_NAME(factory), "appsrc") == 0) {
        impl->memoryLoop->feed(source);
    }
}

gboolean GstMediaDevice::Impl::OnBusMessage(GstBus* /*bus*/, GstMessage* message, gpointer self) {
    static_cast<Impl*>(self)->handle(message);
    return G_SOURCE_CONTINUE;
}

void GstMediaDevice::Impl::handle(GstMessage* message) {
    if (!opened) return;
    switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_ASYNC_DONE:
            // A file still being readied when open() returned: now it can be judged.
            if (!prerolled) {
                prerolled = true;
                if (!checkPrerolled().empty()) {
                    unplayable = true;
                    if (playing && !broken) {
                        broken = true;
                        settle(NotifyReason::Failure);
                    }
                }
            }
            break;
        case GST_MESSAGE_EOS:
            if (playing && !atEnd && !broken) {
                // A stream that says it lasts a while but ends at once (a decoder that
                // gives up without an error) was never heard: that play failed.
                const gint64 playedNs = (g_get_monotonic_time() - playStartUs) * 1000;
                if (playedNs < duration() / 2) {
                    broken = unplayable = true;
                    settle(NotifyReason::Failure);
                    release();
                    break;
                }
                atEnd = true;
                settle(NotifyReason::Successful);
                release();
            }
            break;
        case GST_MESSAGE_ERROR:
            prerolled = true;
            unplayable = unplayable || !playing;
            if (playing && !broken) {
                broken = true;
                settle(NotifyReason::Failure);
                release();
            }
            break;
        default:
            break;
    }
}

// What a readied file must offer: a sound stream, and a real output to play it on.
std::string GstMediaDevice::Impl::checkPrerolled() {
    gint audioStreams = 0;
    g_object_get(playbin, "n-audio", &audioStreams, nullptr);
    if (audioStreams <= 0) return "The file holds no sound.";
    if (autoSink != nullptr && FellBackToFakeSink(autoSink)) return "No audio output device.";
    return {};
}

// Handles every message already on the bus, so that a command sees the stream's true state
// even when the main loop has not dispatched the messages yet.
void GstMediaDevice::Impl::pump() {
    while (GstMessage* message = gst_bus_pop(bus)) {
        handle(message);
        gst_message_unref(message);
    }
}

// A play that has ended lets go of the output and of its threads (an audio stream left
// open at the end of a sound wakes the process a dozen times a second); the device stays
// open, and a later play starts from the beginning as after stop().
void GstMediaDevice::Impl::release() {
    leaveMemoryLoop();
    gst_element_set_state(playbin, GST_STATE_READY);
}

// A length not told yet (a file still being readied) is no reason to give up the gapless loop:
// the decoded loop keeps no more than its own limit.
bool GstMediaDevice::Impl::loopsFromMemory() {
    if (!loop.load()) return false;
    const gint64 ns = duration();
    return ns == 0 || (ns >= kShortestLoop && ns < kLongestLoop);
}

void GstMediaDevice::Impl::startMemoryLoop() {
    leaveMemoryLoop();
    gst_element_set_state(playbin, GST_STATE_READY);
    memoryLoop = std::make_unique<DecodedLoop>(uri, loop);
    g_object_set(playbin, "uri", "appsrc://", nullptr);
}

// Back to the file: the feeder is let go before the player stops, so that no streaming thread
// waits on it while the state goes down.
void GstMediaDevice::Impl::leaveMemoryLoop() {
    if (!memoryLoop) return;
    memoryLoop->cancel();
    gst_element_set_state(playbin, GST_STATE_READY);
    memoryLoop.reset();
    g_object_set(playbin, "uri", uri.c_str(), nullptr);
}

void GstMediaDevice::Impl::dropQueuedMessages() {
    gst_bus_set_flushing(bus, TRUE);
    gst_bus_set_flushing(bus, FALSE);
}

void GstMediaDevice::Impl::reset() {
    leaveMemoryLoop();
    gst_element_set_state(playbin, GST_STATE_NULL);
    dropQueuedMessages();
    opened = playing = atEnd = broken = prerolled = unplayable = notifyPending = false;
    durationNs = -1;
}

GstState GstMediaDevice::Impl::targetState() {
    GstState current = GST_STATE_VOID_PENDING;
    GstState pending = GST_STATE_VOID_PENDING;
    gst_element_get_state(playbin, &current, &pending, 0);
    return pending != GST_STATE_VOID_PENDING ? pending : current;
}

// From memory, the length of a pass is that of the decoded sound, once it is known: the file
// itself is no longer in the player to be asked.
gint64 GstMediaDevice::Impl::duration() {
    gint64 ns = -1;
    if (memoryLoop) {
        ns = memoryLoop->lengthNs();
        if (ns > 0) durationNs = ns;
    } else if (gst_element_query_duration(playbin, GST_FORMAT_TIME, &ns) && ns > 0) {
        durationNs = ns;
    }
    return std::max<gint64>(durationNs, 0);
}

GstMediaDevice::GstMediaDevice() : GstMediaDevice(std::string()) {}

GstMediaDevice::GstMediaDevice(std::string audioSinkDescription)
    : impl_(std::make_unique<Impl>(std::move(audioSinkDescription))) {}

GstMediaDevice::~GstMediaDevice() = default;

void GstMediaDevice::getReady() {
    // GStreamer's start, on a thread of its own; the player is made by the first open().
    StartGstInBackground();
}

void GstMediaDevice::prepare(const std::string&) {}

std::string GstMediaDevice::open(const std::string& path) {
    close();
    Impl& d = *impl_;
    d.build();
    if (!d.setupError.empty()) return d.setupError;
    if (path.empty()) return "No file name was given.";

    gchar* absolute = g_canonicalize_filename(path.c_str(), nullptr);
    // Only a regular file is read: a FIFO would hold the reader until a writer comes, a
    // device never ends, a folder holds no sound.
    struct stat info {};
    if (::stat(absolute, &info) != 0) {
        const int error = errno;
        g_free(absolute);
        return error == ENOENT || error == ENOTDIR ? "Resource not found."
                                                   : "Could not open resource for reading.";
    }
    if (!S_ISREG(info.st_mode)) {
        std::string text = "\"";
        text += absolute;
        text += S_ISDIR(info.st_mode) ? "\" is a directory." : "\" is not a regular file.";
        g_free(absolute);
        return text;
    }
    const bool wave = IsWaveFile(absolute);
    gchar* fileUri = g_filename_to_uri(absolute, nullptr, nullptr);
    g_free(absolute);
    if (fileUri == nullptr) return "The file name cannot be used.";
    // A wave file is handed to the parser as a stream: read in pull mode, GStreamer's wave
    // parser gives nothing at all for a data chunk of an odd size (its pad byte ends the
    // file one byte early for it), while streamed it plays the file whole.
    const std::string uri =
        wave ? std::string(kPushFileScheme) + (fileUri + kFileSchemeLength) : std::string(fileUri);
    g_free(fileUri);
    g_object_set(d.playbin, "uri", uri.c_str(), nullptr);
    d.uri = uri;

    // The file is readied on GStreamer's threads. A failure or the end of the readying that
    // comes within the short wait is answered here; later ones come through the bus.
    d.dropQueuedMessages();
    const GstStateChangeReturn change = gst_element_set_state(d.playbin, GST_STATE_PAUSED);
    std::string failure;
    bool ready = change != GST_STATE_CHANGE_ASYNC;
    if (change == GST_STATE_CHANGE_FAILURE) ready = false;
    if (change == GST_STATE_CHANGE_FAILURE || change == GST_STATE_CHANGE_ASYNC) {
        GstMessage* message = gst_bus_timed_pop_filtered(
            d.bus, d.openWait,
            static_cast<GstMessageType>(GST_MESSAGE_ASYNC_DONE | GST_MESSAGE_ERROR));
        if (message != nullptr) {
            if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
                failure = TakeErrorText(message);
            } else {
                ready = true;
            }
            gst_message_unref(message);
        } else if (change == GST_STATE_CHANGE_FAILURE) {
            failure = "The sound device reported an error.";
        }
    }
    if (failure.empty() && ready) failure = d.checkPrerolled();
    if (!failure.empty()) {
        d.reset();
        return failure;
    }
    d.opened = true;
    d.prerolled = ready;
    d.duration();
    return {};
}

void GstMediaDevice::close() {
    Impl& d = *impl_;
    if (d.playbin == nullptr) return;
    if (d.opened) {
        d.pump();
        d.settle(NotifyReason::Aborted);
    }
    d.reset();
}

bool GstMediaDevice::isOpen() const {
    return impl_->opened;
}

void GstMediaDevice::play(bool notify) {
    Impl& d = *impl_;
    if (!d.opened) return;
    d.pump();
    d.settle(NotifyReason::Superseded);
    if (d.playing && d.atEnd) {
        // Playing from the end: nothing is left to play, the play is over at once.
        if (notify) d.post(NotifyReason::Successful);
        return;
    }
    d.dropQueuedMessages();
    d.notifyPending = notify;
    d.playing = true;
    d.atEnd = d.broken = false;
    d.playStartUs = g_get_monotonic_time();
    if (d.unplayable) {
        // The file failed after open() had returned: the play fails at once.
        d.broken = true;
        d.settle(NotifyReason::Failure);
        return;
    }
    if (d.loopsFromMemory()) {
        d.startMemoryLoop();
    } else {
        d.leaveMemoryLoop();
    }
    if (gst_element_set_state(d.playbin, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        d.broken = true;
        d.settle(NotifyReason::Failure);
    }
}

void GstMediaDevice::stop() {
    Impl& d = *impl_;
    if (!d.opened) return;
    d.pump();
    d.settle(NotifyReason::Aborted);
    d.leaveMemoryLoop();
    gst_element_set_state(d.playbin, GST_STATE_READY);
    d.dropQueuedMessages();
    d.playing = d.atEnd = d.broken = false;
}

void GstMediaDevice::rewind() {
    Impl& d = *impl_;
    if (!d.opened) return;
    d.pump();
    d.settle(NotifyReason::Aborted);
    d.playing = d.atEnd = d.broken = false;
    d.leaveMemoryLoop();
    if (d.targetState() <= GST_STATE_READY) return;  // stopped: already at the start
    gst_element_set_state(d.playbin, GST_STATE_PAUSED);
    gst_element_get_state(d.playbin, nullptr, nullptr, kShortWait);
    gst_element_seek_simple(d.playbin, GST_FORMAT_TIME,
                            static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                            0);
    gst_element_get_state(d.playbin, nullptr, nullptr, kShortWait);
    d.pump();
}

bool GstMediaDevice::isPlaying() {
    Impl& d = *impl_;
    if (!d.opened) return false;
    d.pump();
    return d.playing && !d.atEnd && !d.broken;
}

std::int32_t GstMediaDevice::position() {
    Impl& d = *impl_;
    if (!d.opened) return 0;
    d.pump();
    // Opened, rewound or stopped: at the start (a prerolled sink may report its first buffer).
    if (!d.playing) return 0;
    if (d.atEnd) return length();
    gint64 ns = 0;
    if (!gst_element_query_position(d.playbin, GST_FORMAT_TIME, &ns)) return 0;
    // From memory the stream runs on from pass to pass: the position is that within the pass.
    if (d.memoryLoop && d.duration() > 0) ns %= d.durationNs;
    return std::min(ToMs(ns), length());
}

std::int32_t GstMediaDevice::length() {
    Impl& d = *impl_;
    if (!d.opened) return 0;
    return ToMs(d.duration());
}

void GstMediaDevice::setLoop(bool on) {
    impl_->loop.store(on);
}

void GstMediaDevice::setOpenWait(int ms) {
    impl_->openWait = static_cast<GstClockTime>(std::max(ms, 0)) * GST_MSECOND;
}

void GstMediaDevice::setNotifyHandler(std::function<void(NotifyReason)> handler) {
    impl_->handler = std::move(handler);
}

}  // namespace dorvane
