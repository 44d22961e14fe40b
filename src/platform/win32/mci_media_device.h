// One sound device on the Windows media control interface (MCI), opened on one file at a
// time, the way the clock's players have always driven it.
//
// Implements:
//  - getReady(), which does nothing: MCI needs nothing loaded in advance (winmm is linked
//    with the program, and open() picks and loads the driver of its file's type itself);
//  - prepare(): the file opened ahead on a spare MCI device of its own (the same open as
//    below, under an alias of its own, so that the same file may be open on the device at
//    the time, as after a preview). open() of that path, the file's size and times unchanged
//    since, takes the spare over as its device instead of opening the file anew (an MP3 takes
//    Wine's driver a quarter of a second to several seconds to open); any other open(), a
//    prepare() of another path or of a changed file, the empty path and the end of the device
//    close the spare. The open ahead is waited for, as open()'s is. A file that cannot be
//    opened ahead is not tried again until it changes: its open() then tells the error;
//  - open(): MCI_OPEN of the file as element (MCI picks the device from its type: wave,
//    MIDI, MP3), waited for, Unicode paths; the time format set to milliseconds; a failure
//    gives mciGetErrorStringW's text (275 "Cannot find the specified file. Make sure the
//    path and filename are correct.") and leaves no device open;
//  - play(): MCI_PLAY from the current position with MCI_NOTIFY to a message-only window
//    (HWND_MESSAGE) of the device's own, made at the first open() (a device never opened
//    makes no window); the notice reaches the handler through that
//    window's messages on the thread that made the device, never inside a command. Reasons:
//    Successful at the end, Aborted when stop(), rewind() or close() comes first, Superseded
//    when another play() comes first, Failure when MCI reports one, when the play cannot
//    start, or when it ends in less than half the time its part of the file lasts (a sound
//    that plays nothing); each play asked for with a notice gets exactly one. The end is
//    taken from MCI's notice to that window whatever device id the driver names in it
//    (Wine's MP3 driver names 0), and only when it was posted after the play began;
//  - stop(), rewind() (MCI_SEEK to the start), the mode (playing or not; a loop counts as
//    playing between its passes), the position (at the length once a play reached the end,
//    also with a driver that goes back to the start then) and the length in milliseconds,
//    each waited for;
//  - the loop: with setLoop(true) a play that reaches its end is rewound and played again at
//    once, without a notice; a pass that ends in less than half its length, or that cannot
//    be rewound, is not repeated and ends the play with Failure.
// Does not implement:
//  - an end that the driver never tells: the pass then stays active (the alarm's own watch
//    finds the sound standing still);
//  - a loop without any gap: each pass starts when MCI's end notice has been handled, a few
//    milliseconds after the last one ended;
//  - several files played at once on one device (the spare is never played), recording,
//    volume;
//  - commands from threads other than the one that made the device.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "ports/media_device.h"

namespace dorvane {

class MciMediaDevice final : public MediaDevice {
  public:
    MciMediaDevice();
    ~MciMediaDevice() override;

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

    // The text MCI gives for one of its error codes; empty when it has none.
    static std::string ErrorText(DWORD code);

  private:
    // What a file was like when it was opened ahead: a change since makes that open stale.
    struct FileStamp {
        ULONGLONG size = 0;
        ULONGLONG written = 0;
        ULONGLONG created = 0;
        bool operator==(const FileStamp&) const = default;
    };
    static std::optional<FileStamp> StampOf(const std::string& path);
    // The file opened ahead by prepare().
    struct Spare {
        std::string path;                // as prepare() named it; empty when none
        std::optional<FileStamp> stamp;  // the file's when it was opened ahead
        UINT deviceId = 0;               // 0 when it could not be opened
    };
    // Opens the file on a new MCI device, its time format milliseconds, under the alias when
    // one is given; the empty text and the device's id, or MCI's error text.
    std::string openDevice(const std::string& path, const std::wstring& alias, UINT& deviceId);
    void closeSpare();
    // The message-only window that receives MCI's notices, made at the first open().
    void makeNoticeWindow();
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void onMciNotice(WPARAM flags, LPARAM deviceId);
    // Ends the notice the caller is waiting for, if any, with this reason (posted).
    void settle(NotifyReason reason);
    // Issues MCI_PLAY with a notice to our window, the device standing at the position
    // `from` (what the pass has to play is judged from it); false when MCI refused.
    bool startPass(std::int32_t from);
    std::int32_t status(DWORD item);
    // MCI's own mode: playing.
    bool modeIsPlay();

    HWND window_ = nullptr;
    UINT deviceId_ = 0;
    std::function<void(NotifyReason)> handler_;
    bool loop_ = false;
    bool passActive_ = false;    // an MCI_PLAY of ours whose end has not been handled
    bool noticeWanted_ = false;  // the caller asked for a notice of the current play
    ULONGLONG passStartMs_ = 0;
    std::int32_t passFrom_ = 0;     // the position the pass started from
    std::uint32_t passNumber_ = 0;  // counts the MCI_PLAY commands of ours
    bool passStarted_ = false;      // the current pass's kPassStarted has come
    bool atEnd_ = false;            // the last pass played to the end of the file
    Spare spare_;
};

}  // namespace dorvane
