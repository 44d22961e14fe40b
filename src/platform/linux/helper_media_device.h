// The sound devices of the clock, played in a sound helper: the program's own executable
// started again (/proc/self/exe, which still starts this build after a package upgrade
// replaced or deleted the file) in its helper mode (sound_helper_main.h), which loads the
// sound module from the sealed copy the clock read at start-up (sound_library.h) and serves
// one GstMediaDevice per device over a socket (sound_helper_protocol.h). GStreamer, its
// plugins and the sound server's client threads live in the helper only and go away with
// it, and a decoder that crashes takes the helper down, not the clock.
//
// SoundHelper implements:
//  - one helper process for all its devices at a time, started by getReady(), a prepare()
//    of a file, an open() or a play() (started, not waited for: a helper starts GStreamer at
//    once on a thread of its own, and the first command waits for its answer); started by
//    getReady() or prepare(), it opens at once, without being waited for, the files its
//    devices had open in the helper before, so that their decoders and the sound server's
//    connection are ready for their next sound;
//  - the helper let go (its socket closed; it ends) when nothing is due: after the quiet time
//    (30 s, setQuietTime) since the last command or notice, at a check that finds no device
//    playing and no file prepared ahead (else it checks again every 5 s);
//  - commands as requests answered over the socket, each waited for at most the reply wait
//    (1.5 s, more for tests whose open waits longer); a helper that does not answer in time,
//    whose socket closes or fails, is killed and taken for dead;
//  - notices read from the socket and delivered only from dispatch(), which the UI thread
//    calls whenever eventFd() is readable (an epoll descriptor that stays the same for the
//    whole run: the helper's socket, the queued notices and the quiet-time timer are in it);
//  - a module that the helper cannot load: told once through the library's failure handler,
//    and no helper started again;
//  - the helper's zombie reaped.
// HelperMediaDevice implements the MediaDevice port (media_device.h) on a SoundHelper:
//  - its state, kept in the clock: the open file, the loop, the notice handler, the length
//    and position last read; a device whose helper was let go or died is made in the next
//    helper and its file opened there again when a command needs it (open, play, stop and
//    rewind of a playing device); isPlaying(), position() and length() start no helper: a
//    device without one plays nothing, and tells the position and length last read (0 once
//    stopped or rewound);
//  - a helper that dies: the pending notice of a play is delivered as Failure (once per
//    play that had one); the device reads as not playing; an open() it was answering fails
//    with "The sound helper stopped."; a play whose file cannot be opened again in the new
//    helper ends with a Failure notice;
//  - prepare(): a file prepared ahead keeps the helper (and starts one); nothing is opened
//    ahead, since the helper's open waits at most 40 ms.
// Does not implement: commands from other threads than the UI thread; a helper of its own
// per device (one helper serves them all: a second helper would cost its whole memory
// again, a second device in one helper a player only).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "platform/linux/sound_helper_protocol.h"
#include "platform/linux/sound_library.h"
#include "ports/media_device.h"

namespace dorvane {

class HelperMediaDevice;

struct SoundHelperOptions {
    // The executable started as the helper: the clock's own by default.
    std::string program = "/proc/self/exe";
    // A gst-launch sink the devices play into instead of the desktop's output ("" for it).
    std::string sink;
    // How long a device's open waits for the file to be ready, in the helper (ms; negative:
    // the device's own 40 ms).
    int openWaitMs = -1;
    // How long a command waits for the helper's answer (ms).
    int replyWaitMs = 1500;
    // Quiet time after which the helper is let go (ms).
    int quietMs = 30000;
};

class SoundHelper final {
  public:
    explicit SoundHelper(SoundLibrary& library, SoundHelperOptions options = {});
    ~SoundHelper();
    SoundHelper(const SoundHelper&) = delete;
    SoundHelper& operator=(const SoundHelper&) = delete;

    // Readable whenever dispatch() has something to do.
    int eventFd() const { return epoll_; }
    // Reads the helper's messages, lets it go when its quiet time is up, delivers the notices.
    void dispatch();
    // The running helper's pid, 0 when none runs.
    pid_t pid() const { return pid_; }
    void setQuietTime(int ms) { options_.quietMs = ms; }

  private:
    friend class HelperMediaDevice;
    using Head = helper::MessageHead;

    // Starts a helper when none runs; false when none can be.
    bool start();
    // Starts a helper as start() does, and opens in it the files its devices have open,
    // without waiting for the answers.
    void warmUp();
    // Makes `device` in the running helper when it is not made there yet (its loop handed
    // over, its file opened again); false when the helper is gone or the file does not open.
    bool ensure(HelperMediaDevice& device);
    // Sends a request and waits for its answer; false when the helper died meanwhile.
    bool ask(std::uint32_t device, helper::Op op, std::int32_t value, const std::string& text,
             std::int32_t* answer = nullptr, std::string* answerText = nullptr);
    // Sends a request whose answer is not waited for; gives its seq.
    std::uint32_t tell(std::uint32_t device, helper::Op op, std::int32_t value,
                       const std::string& text = {});
    // Handles one message read from the helper that is not the answer awaited.
    void take(const Head& head, const std::string& text);
    // Reads what the helper sent without waiting; false when its socket closed.
    bool readAvailable();
    void died();
    void letGo();
    void reap();
    void touch();
    void arm(int ms);
    void queue(std::uint32_t device, NotifyReason reason);
    bool alive() const { return socket_ >= 0; }
    std::string cannotStart() const;

    SoundLibrary& library_;
    SoundHelperOptions options_;
    int epoll_ = -1;
    int wake_ = -1;   // eventfd: notices are queued
    int timer_ = -1;  // timerfd: the quiet time
    int socket_ = -1;
    pid_t pid_ = 0;
    std::uint64_t generation_ = 0;  // of the running helper (each start counts one)
    bool helloSeen_ = false;
    bool moduleFailed_ = false;
    std::string startError_;
    std::uint32_t seq_ = 0;
    std::uint32_t nextDevice_ = 1;
    std::map<std::uint32_t, HelperMediaDevice*> devices_;
    std::deque<std::pair<std::uint32_t, NotifyReason>> notices_;
    std::deque<pid_t> ended_;                         // helpers let go, not reaped yet
    std::map<std::uint32_t, std::uint32_t> reopens_;  // request seq -> device, not answered yet
};

class HelperMediaDevice final : public MediaDevice {
  public:
    explicit HelperMediaDevice(SoundHelper& helper);
    ~HelperMediaDevice() override;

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

  private:
    friend class SoundHelper;
    // Made in the running helper (and its file open there, when it has one).
    bool live() const;

    SoundHelper& helper_;
    std::uint32_t id_;
    std::uint64_t generation_ = 0;  // of the helper it was made in; 0: none yet
    std::string path_;              // the open file; "" when none
    bool open_ = false;
    bool loop_ = false;
    std::string prepared_;
    int pendingNotices_ = 0;  // plays whose notice has not come yet
    std::int32_t length_ = 0;
    std::int32_t position_ = 0;
    std::function<void(NotifyReason)> handler_;
};

}  // namespace dorvane
