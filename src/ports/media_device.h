// Port: one sound device, opened on one file at a time (an MCI device on
// Windows, a GStreamer playbin on Linux). The player semantics around it
// (notice requests, auto-rewind, "No MCI device open") live in the core.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace dorvane {

enum class NotifyReason { Successful = 1, Superseded = 2, Aborted = 4, Failure = 8 };

class MediaDevice {
  public:
    virtual ~MediaDevice() = default;
    MediaDevice() = default;
    MediaDevice(const MediaDevice&) = delete;
    MediaDevice& operator=(const MediaDevice&) = delete;

    // Starts, without waiting, what the first open needs, so that the first sound is not late;
    // open() starts it itself when it was not asked for. Later calls do nothing more.
    virtual void getReady() = 0;
    // Opens this file ahead, so that the next open() of it, the file unchanged since, finds it
    // open; that open() takes it over, and an open() of another file, or another prepare(),
    // lets it go. Asking again for the same unchanged file does nothing more; the empty path
    // lets go of what was opened ahead. A device whose open() is quick anyway may ignore it.
    virtual void prepare(const std::string& path) = 0;
    // Closes any open file, then opens this one and waits until it is ready.
    // Returns the empty text on success, else the device's error text.
    virtual std::string open(const std::string& path) = 0;
    // Closes the open file, if any.
    virtual void close() = 0;
    // True while a file is open.
    virtual bool isOpen() const = 0;
    // Starts playing from the current position and returns at once. With notify, the
    // completion notice handler is called later on the UI thread with the reason.
    virtual void play(bool notify) = 0;
    // Stops playing and waits; a pending notice of a play is delivered as Aborted.
    virtual void stop() = 0;
    // Seeks back to the start and waits.
    virtual void rewind() = 0;
    // True only while sound is actually playing.
    virtual bool isPlaying() = 0;
    // Current position in milliseconds.
    virtual std::int32_t position() = 0;
    // Total length in milliseconds.
    virtual std::int32_t length() = 0;
    // While on, a play that reaches the end of the file goes on from its start without a
    // gap and without a notice; a file that ends at once is not repeated. Kept across opens.
    virtual void setLoop(bool on) = 0;
    // Sets who receives completion notices (called on the UI thread).
    virtual void setNotifyHandler(std::function<void(NotifyReason)> handler) = 0;
};

}  // namespace dorvane
