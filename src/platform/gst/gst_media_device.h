// One sound device on GStreamer: a playbin opened on one file at a time.
//
// Implements:
//  - nothing loaded until a sound is asked for: making the device loads nothing; getReady()
//    starts GStreamer on a thread of its own (its registry and the player's plugins read
//    there) and returns at once; the player itself is made by the first open(), which
//    starts GStreamer itself when no device was made ready (on the calling thread: that
//    first open is late by the load) and waits for a start still running;
//  - open(): only a regular file, as a file:// address (relative names against the working
//    folder; a wave file as a pushfile:// address, streamed to its parser, which in pull
//    mode gives nothing for a data chunk of an odd size); a FIFO, a device or a folder
//    fails at once without being read ("... is not a regular file."). The file is prerolled to
//    PAUSED on GStreamer's threads; open() waits for that at most 40 ms (setOpenWait), so the UI
//    thread is never held: what is known by then fails open() with GStreamer's own text ("Resource
//    not found.", "Could not determine type of stream."), as does a file without sound or an output
//    that fell back to a fake sink ("No audio output device."); what is found later makes the next
//    play end at once with a Failure notice (or the current one, when it is playing);
//  - the length as soon as the stream tells it (0 until then), never waited for;
//  - play() with a completion notice: Successful at the end of the stream, Aborted when
//    stop(), rewind() or close() comes first, Superseded when another play() comes first,
//    Failure when the stream breaks or ends in less than half its length (a decoder that
//    gives up without an error; later plays of that file fail at once); play() at the end
//    of the stream ends at once;
//  - notices are posted to the GLib main context that was the thread's default when the
//    device was made (Qt's event loop runs it on Linux) and never run inside a command;
//  - a play that ends (or fails) lets go of the audio output and of GStreamer's threads
//    (READY), so that nothing wakes between two sounds;
//  - stop() to READY (a later play() starts from the beginning), rewind() by a flushing seek
//    to 0 that leaves the device paused (each waits on the stream at most 40 ms); position and
//    length in milliseconds, the position equal to the length once the end is reached;
//  - the loop: a play started with setLoop(true) of a file from 20 ms to 70 s long, or whose
//    length is not known yet, is decoded into memory and played from there over and over
//    (DecodedLoop; a sound is cut after 32 MiB of samples, three minutes of CD sound), so each
//    pass follows the one before sample for sample; the position is that within the pass;
//    setLoop(false) ends the play at the end of the pass. No next pass is queued to the player: a
//    play of another length, or one looped only after it started, ends with its notice as without
//    the loop;
//  - MIDI through fluiddec with the TimGM6mb sound font and a raised gain; only the sound of
//    a file is played, never its pictures.
// Does not implement:
//  - a gapless loop of a file of 70 s or more (held in memory it would cost more than the
//    alarm's minute needs): the caller plays it again after its notice;
//  - prepare(): an open() waits at most 40 ms here, so nothing is opened ahead;
//  - several files at once, recording, volume;
//  - telling apart a busy device from a missing one: both give "No audio output device.";
//  - commands from threads other than the one that made the device.
#pragma once

#include <memory>
#include <string>

#include "ports/media_device.h"

namespace dorvane {

class GstMediaDevice final : public MediaDevice {
  public:
    // Plays to the desktop's default audio output.
    GstMediaDevice();
    // Plays into the given gst-launch style sink description (for tests and captures), for
    // example "audioconvert ! wavenc ! filesink location=/tmp/x.wav".
    explicit GstMediaDevice(std::string audioSinkDescription);
    ~GstMediaDevice() override;

    void getReady() override;
    void prepare(const std::string& path) override;
    std::string open(const std::string& path) override;
    void close() override;
    bool isOpen() const override;
    void play(bool notify) override;
    void stop() override;
    void rewind() override;
    bool isPlaying() override;
    std::int32_t position() override;
    std::int32_t length() override;
    void setLoop(bool on) override;
    void setNotifyHandler(std::function<void(NotifyReason)> handler) override;
    // How long open() waits for the file to be ready before it returns (40 ms by default).
    void setOpenWait(int ms);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace dorvane
