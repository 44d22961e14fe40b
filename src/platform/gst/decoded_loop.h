// A sound looped from memory: the file is decoded once, on GStreamer's threads, into 16-bit
// samples at its own rate and channels, and an appsrc plays those samples over and over. Each
// pass follows the one before sample for sample: no file is reopened and no stream switched
// between two passes, so neither the output's rate nor a busy machine can put a hole at the
// seam.
//
// The feeder starts as soon as the first samples are decoded; it waits (never longer than
// cancel() lets it) only when it has caught up with a decoder still running. At the end of the
// decoded sound it goes back to the first sample while keepLooping holds, else it ends the
// stream. A file that decodes to nothing ends the stream at once.
#pragma once

#include <gst/gst.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace dorvane {

class DecodedLoop {
  public:
    // Starts decoding the file at uri (file:// or pushfile://). keepLooping is read at the end
    // of each pass and must outlive this object.
    DecodedLoop(const std::string& uri, const std::atomic<bool>& keepLooping);
    // Cancels, stops the decoder and lets go of the appsrc. The player that holds the appsrc
    // must have left PLAYING first (its streaming thread is then no longer in feed callbacks).
    ~DecodedLoop();
    DecodedLoop(const DecodedLoop&) = delete;
    DecodedLoop& operator=(const DecodedLoop&) = delete;

    // Plays the decoded sound through appsrc (playbin's source for "appsrc://").
    void feed(GstElement* appsrc);
    // A feeder waiting for samples returns at once, and no more are pushed. Call before the
    // player's state goes down.
    void cancel();
    // The length of one pass once the whole sound is decoded, else -1.
    gint64 lengthNs();

    // Longest sound this looper keeps in memory; a longer one is cut there.
    static constexpr std::size_t kMostBytes = 32u << 20;

  private:
    static GstFlowReturn OnNewSample(GstElement* sink, gpointer self);
    static void OnDecodedPad(GstElement* decoder, GstPad* pad, gpointer self);
    static GstBusSyncReply OnDecoderMessage(GstBus* bus, GstMessage* message, gpointer self);
    static void OnNeedData(GstElement* appsrc, guint length, gpointer self);
    void finish();
    void pushNext(GstElement* appsrc);

    const std::atomic<bool>& keepLooping_;
    GstElement* pipeline_ = nullptr;
    GstElement* convert_ = nullptr;
    GstElement* appsrc_ = nullptr;
    gulong needDataHandler_ = 0;

    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<std::uint8_t> samples_;  // interleaved S16LE, as decoded so far
    GstCaps* caps_ = nullptr;            // of the decoded samples, once the first came
    int rate_ = 0;
    int frameBytes_ = 0;
    bool finished_ = false;   // decoding ended (the end of the file, an error, the size limit)
    bool cancelled_ = false;  // no more feeding
    bool capsSent_ = false;
    std::size_t readAt_ = 0;  // next byte of samples_ to push
    std::uint64_t framesPushed_ = 0;
};

}  // namespace dorvane
