/*
 * Decodes a sound file into one growing buffer of samples and plays that buffer through an appsrc,
 * pass after pass. The constructor starts a decoding pipeline whose threads append in OnNewSample,
 * while the player's thread takes pieces out in pushNext through the need-data signal set up by
 * feed. Both sides meet under lock_, and changed_ wakes a feeder that has run out of samples. Once
 * finished_ is set the buffer no longer grows, which is what lets pushNext recognise the end of a
 * pass and lengthNs give a length.
 */
#include "platform/gst/decoded_loop.h"

#include <gst/audio/audio.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/gst/synth_setup.h"

namespace dorvane {

namespace {

// Samples handed to the output at a time: about 20 ms at 48 kHz.
constexpr std::size_t kChunkFrames = 1024;
// How long a feeder that caught up with the decoder waits before it looks again.
constexpr auto kFeederWait = std::chrono::milliseconds(20);

// Runs for elements added at any depth, so those uridecodebin creates inside itself reach
// SetUpSynth too. It is connected before the pipeline starts, or early ones would be missed.
void OnDeepElementAdded(GstBin* /*bin*/, GstBin* /*sub*/, GstElement* element, gpointer) {
    SetUpSynth(element);
}

}  // namespace

DecodedLoop::DecodedLoop(const std::string& uri, const std::atomic<bool>& keepLooping)
    : keepLooping_(keepLooping) {
    pipeline_ = gst_pipeline_new(nullptr);
    GstElement* decoder = gst_element_factory_make("uridecodebin", nullptr);
    convert_ = gst_element_factory_make("audioconvert", nullptr);
    GstElement* sink = gst_element_factory_make("appsink", nullptr);
    if (pipeline_ == nullptr || decoder == nullptr || convert_ == nullptr || sink == nullptr) {
        // None of these has joined a bin yet, so each still has only its floating reference;
        // sinking it and then unreferencing frees the element. A pipeline that was made is left to
        // the destructor. With finished_ set and no samples, pushNext ends the stream at once.
        for (GstElement* element : {decoder, convert_, sink}) {
            if (element != nullptr) gst_object_unref(gst_object_ref_sink(element));
        }
        convert_ = nullptr;
        finished_ = true;
        return;
    }
    gst_object_ref_sink(pipeline_);
    g_signal_connect(pipeline_, "deep-element-added", G_CALLBACK(OnDeepElementAdded), nullptr);
    g_object_set(decoder, "uri", uri.c_str(), nullptr);
    GstCaps* wanted = gst_caps_from_string("audio/x-raw,format=S16LE,layout=interleaved");
    // As fast as the decoder goes, every sample kept.
    g_object_set(sink, "caps", wanted, "sync", FALSE, "emit-signals", TRUE, "max-buffers", 0u,
                 nullptr);
    gst_caps_unref(wanted);
    // The bin takes over the three elements, so convert_ is a borrowed pointer, valid as long as
    // pipeline_ is held.
    gst_bin_add_many(GST_BIN(pipeline_), decoder, convert_, sink, nullptr);
    gst_element_link(convert_, sink);
    // uridecodebin has no output pads until it has looked into the stream, so the link to convert_
    // is made later, in OnDecodedPad.
    g_signal_connect(decoder, "pad-added", G_CALLBACK(OnDecodedPad), this);
    g_signal_connect(sink, "new-sample", G_CALLBACK(OnNewSample), this);
    GstBus* bus = gst_element_get_bus(pipeline_);
    // A sync handler runs on the thread that posts the message, so the end of decoding is noticed
    // without a main loop watching this bus.
    gst_bus_set_sync_handler(bus, OnDecoderMessage, this, nullptr);
    gst_object_unref(bus);
    if (gst_element_set_state(pipeline_, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) finish();
}

DecodedLoop::~DecodedLoop() {
    cancel();
    if (appsrc_ != nullptr) {
        g_signal_handler_disconnect(appsrc_, needDataHandler_);
        gst_object_unref(appsrc_);
    }
    if (pipeline_ != nullptr) {
        // Going to NULL stops the decoder's streaming threads, so no callback can use this object
        // while the rest is torn down. lock_ must not be held here, since OnNewSample may be
        // waiting for it.
        gst_element_set_state(pipeline_, GST_STATE_NULL);
        GstBus* bus = gst_element_get_bus(pipeline_);
        gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
        gst_object_unref(bus);
        gst_object_unref(pipeline_);
    }
    if (caps_ != nullptr) gst_caps_unref(caps_);
}

void DecodedLoop::cancel() {
    std::lock_guard<std::mutex> hold(lock_);
    cancelled_ = true;
    changed_.notify_all();
}

gint64 DecodedLoop::lengthNs() {
    std::lock_guard<std::mutex> hold(lock_);
    // Before finished_ is set the buffer holds only part of the sound. Afterwards, 192000 bytes of
    // 4-byte frames at 48000 Hz are 48000 frames, or 1000000000 ns.
    if (!finished_ || rate_ <= 0 || frameBytes_ <= 0) return -1;
    return static_cast<gint64>(gst_util_uint64_scale(samples_.size() / frameBytes_, GST_SECOND,
                                                     static_cast<guint64>(rate_)));
}

// Takes lock_ itself, so a caller must not hold it; OnNewSample, which does, sets finished_
// directly.
void DecodedLoop::finish() {
    std::lock_guard<std::mutex> hold(lock_);
    finished_ = true;
    changed_.notify_all();
}

// Only the first sound stream is decoded; pictures and further streams are left unlinked.
void DecodedLoop::OnDecodedPad(GstElement* /*decoder*/, GstPad* pad, gpointer self) {
    auto* loop = static_cast<DecodedLoop*>(self);
    GstCaps* caps = gst_pad_get_current_caps(pad);
    // A new pad may have no negotiated caps yet; the caps it could produce then tell whether it
    // carries sound.
    if (caps == nullptr) caps = gst_pad_query_caps(pad, nullptr);
    const bool audio =
        caps != nullptr && gst_caps_get_size(caps) > 0 &&
        g_str_has_prefix(gst_structure_get_name(gst_caps_get_structure(caps, 0)), "audio/");
    if (caps != nullptr) gst_caps_unref(caps);
    if (!audio) return;
    GstPad* input = gst_element_get_static_pad(loop->convert_, "sink");
    if (!gst_pad_is_linked(input)) gst_pad_link(pad, input);
    gst_object_unref(input);
}

GstFlowReturn DecodedLoop::OnNewSample(GstElement* sink, gpointer self) {
    auto* loop = static_cast<DecodedLoop*>(self);
    GstSample* sample = nullptr;
    g_signal_emit_by_name(sink, "pull-sample", &sample);
    if (sample == nullptr) return GST_FLOW_EOS;
    GstFlowReturn result = GST_FLOW_OK;
    {
        std::lock_guard<std::mutex> hold(loop->lock_);
        // The first sample with a usable format fixes rate_, caps_ and frameBytes_; the 2 is the
        // size of one S16 sample. Samples are stored only once caps_ is set, so a non-empty
        // samples_ means that all three are valid.
        if (loop->caps_ == nullptr) {
            GstCaps* caps = gst_sample_get_caps(sample);
            const GstStructure* format =
                caps != nullptr ? gst_caps_get_structure(caps, 0) : nullptr;
            int channels = 0;
            if (format != nullptr && gst_structure_get_int(format, "rate", &loop->rate_) &&
                gst_structure_get_int(format, "channels", &channels) && loop->rate_ > 0 &&
                channels > 0) {
                loop->caps_ = gst_caps_ref(caps);
                loop->frameBytes_ = 2 * channels;
            }
        }
        // What lies outside the stream's segment is not part of the sound (a synthesiser's
        // release after the end of a MIDI file): a player's output drops it, and so does this.
        GstBuffer* buffer = gst_sample_get_buffer(sample);
        const GstSegment* segment = gst_sample_get_segment(sample);
        if (buffer != nullptr && segment != nullptr && loop->caps_ != nullptr) {
            // The clip consumes the reference it is given and returns null when the buffer lies
            // wholly outside the segment. The sample owns its buffer, so an extra reference is
            // taken here and in the branch below, to match the single unref at the end.
            buffer = gst_audio_buffer_clip(gst_buffer_ref(buffer), segment, loop->rate_,
                                           loop->frameBytes_);
        } else if (buffer != nullptr) {
            gst_buffer_ref(buffer);
        }
        GstMapInfo map;
        if (loop->caps_ == nullptr || loop->finished_) {
            result = GST_FLOW_EOS;
        } else if (buffer != nullptr && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
            const std::size_t room = kMostBytes - loop->samples_.size();
            std::size_t take = std::min(map.size, room);
            // Only whole frames are kept, or the channels would shift at the seam. With 12-byte
            // frames, the limit of 33554432 bytes leaves a remainder of 8, so storing stops at
            // 33554424.
            take -= take % static_cast<std::size_t>(loop->frameBytes_);
            loop->samples_.insert(loop->samples_.end(), map.data, map.data + take);
            gst_buffer_unmap(buffer, &map);
            if (take < map.size) result = GST_FLOW_EOS;
        }
        if (buffer != nullptr) gst_buffer_unref(buffer);
        if (result == GST_FLOW_EOS) loop->finished_ = true;
        loop->changed_.notify_all();
    }
    gst_sample_unref(sample);
    return result;
}

GstBusSyncReply DecodedLoop::OnDecoderMessage(GstBus* /*bus*/, GstMessage* message, gpointer self) {
    // An error ends decoding just as the end of the file does: what was decoded before it is still
    // played.
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS ||
        GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        static_cast<DecodedLoop*>(self)->finish();
    }
    return GST_BUS_DROP;
}

void DecodedLoop::feed(GstElement* appsrc) {
    if (appsrc_ != nullptr) {
        g_signal_handler_disconnect(appsrc_, needDataHandler_);
        gst_object_unref(appsrc_);
    }
    // Our own reference keeps the appsrc alive until its handler is disconnected, even if the
    // player lets go of it first.
    appsrc_ = GST_ELEMENT(gst_object_ref(appsrc));
    g_object_set(appsrc, "format", GST_FORMAT_TIME, "is-live", FALSE, nullptr);
    needDataHandler_ = g_signal_connect(appsrc, "need-data", G_CALLBACK(OnNeedData), this);
}

void DecodedLoop::OnNeedData(GstElement* appsrc, guint /*length*/, gpointer self) {
    static_cast<DecodedLoop*>(self)->pushNext(appsrc);
}

// On the appsrc's streaming thread: the next piece of the sound, from the start again after
// its end while the loop holds.
void DecodedLoop::pushNext(GstElement* appsrc) {
    std::unique_lock<std::mutex> hold(lock_);
    // The wait releases lock_, so OnNewSample can append meanwhile. Having no bytes left means the
    // end of a pass only once finished_ is set.
    while (!cancelled_ && !finished_ && readAt_ >= samples_.size()) {
        changed_.wait_for(hold, kFeederWait);
    }
    if (cancelled_) return;
    if (readAt_ >= samples_.size()) {
        if (samples_.empty() || !keepLooping_.load()) {
            // Calls into the appsrc are made without lock_, which would otherwise hold up
            // cancel(), lengthNs() and the decoder for as long as they take.
            hold.unlock();
            GstFlowReturn ignored = GST_FLOW_OK;
            g_signal_emit_by_name(appsrc, "end-of-stream", &ignored);
            return;
        }
        readAt_ = 0;
    }
    if (!capsSent_) {
        g_object_set(appsrc, "caps", caps_, nullptr);
        capsSent_ = true;
    }
    const std::size_t bytes =
        std::min(samples_.size() - readAt_, kChunkFrames * static_cast<std::size_t>(frameBytes_));
    // The piece is copied because a later insert may move the storage of samples_ while the player
    // still holds the buffer.
    GstBuffer* buffer = gst_buffer_new_memdup(samples_.data() + readAt_, bytes);
    readAt_ += bytes;
    const std::uint64_t frames = bytes / static_cast<std::size_t>(frameBytes_);
    const auto rate = static_cast<std::uint64_t>(rate_);
    // Times come from the running count of frames, which does not restart with a new pass, so the
    // stream's clock moves on across the seam. Each duration is the next start minus this one, so
    // rounding never adds up: at 48000 Hz, pieces of 1024 frames start at 0, 21333333, 42666666
    // and 64000000 ns, and the third lasts 21333334.
    GST_BUFFER_PTS(buffer) = gst_util_uint64_scale(framesPushed_, GST_SECOND, rate);
    GST_BUFFER_DURATION(buffer) =
        gst_util_uint64_scale(framesPushed_ + frames, GST_SECOND, rate) - GST_BUFFER_PTS(buffer);
    framesPushed_ += frames;
    hold.unlock();
    GstFlowReturn ignored = GST_FLOW_OK;
    g_signal_emit_by_name(appsrc, "push-buffer", buffer, &ignored);
    // The push-buffer signal takes its own reference, unlike the gst_app_src_push_buffer call, so
    // ours is released here.
    gst_buffer_unref(buffer);
}

}  // namespace dorvane
