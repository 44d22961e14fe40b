// One sound device on GStreamer: a playbin opened on one file at a time.
//
// Implements:
//  - open(): the file as a file:// address (relative names against the working folder),
//    prerolled to PAUSED while waiting up to five seconds; the error text is GStreamer's own
//    ("Resource not found.", "Could not determine type of stream."); a file without sound
//    and an output that fell back to a fake sink fail too ("No audio output device.");
//  - play() with a completion notice: Successful at the end of the stream, Aborted when
//    stop(), rewind() or close() comes first, Superseded when another play() comes first,
//    Failure when the stream breaks; play() at the end of the stream ends at once;
//  - notices are posted to the GLib main context that was the thread's default when the
//    device was made (Qt's event loop runs it on Linux) and never run inside a command;
//  - stop() to READY (a later play() starts from the beginning), rewind() by a flushing seek
//    to 0 that leaves the device paused; position and length in milliseconds, the position
//    equal to the length once the end is reached;
//  - MIDI through fluiddec with the TimGM6mb sound font and a raised gain; only the sound of
//    a file is played, never its pictures.
// Does not implement:
//  - several files at once, recording, volume;
//  - telling apart a busy device from a missing one: both give "No audio output device.";
//  - commands from threads other than the one that made the device.
#pragma once

#include <memory>
#include <string>

#include "platform/media_device.h"

namespace dorvane {

class GstMediaDevice final : public MediaDevice {
  public:
    // Plays to the desktop's default audio output.
    GstMediaDevice();
    // Plays into the given gst-launch style sink description (for tests and captures), for
    // example "audioconvert ! wavenc ! filesink location=/tmp/x.wav".
    explicit GstMediaDevice(std::string audioSinkDescription);
    ~GstMediaDevice() override;

    std::string open(const std::string& path) override;
    void close() override;
    bool isOpen() const override;
    void play(bool notify) override;
    void stop() override;
    void rewind() override;
    bool isPlaying() override;
    std::int32_t position() override;
    std::int32_t length() override;
    void setNotifyHandler(std::function<void(NotifyReason)> handler) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace dorvane
