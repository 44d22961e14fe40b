#include "platform/win32/mci_media_device.h"

#include <mmsystem.h>

#include <atomic>
#include <climits>
#include <iterator>
#include <optional>
#include <utility>

#include "platform/win32/short_path.h"
#include "platform/win32/text_encoding.h"

namespace dorvane {

namespace {

constexpr const wchar_t* kWindowClass = L"DorvaneMciNotices";
// The window's own message that hands a notice to the handler: wParam is the reason.
constexpr UINT kDeliverNotice = WM_APP + 1;
// The window's own message posted right after each MCI_PLAY of ours: wParam is the pass's
// number. A notice that comes before it was posted before that play began.
constexpr UINT kPassStarted = WM_APP + 2;

ATOM RegisterNoticeClass(HINSTANCE instance) {
    static const ATOM atom = [instance] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = instance;
        windowClass.lpszClassName = kWindowClass;
        return RegisterClassExW(&windowClass);
    }();
    return atom;
}

// An alias no other device of the process has: MCI names a device opened without one after
// its file, and refuses a second device of the same name.
std::wstring AheadAlias() {
    static std::atomic<unsigned> count{0};
    return L"dorvane-ahead-" + std::to_wstring(++count);
}

ULONGLONG Join(DWORD high, DWORD low) {
    return (static_cast<ULONGLONG>(high) << 32) | low;
}

}  // namespace

MciMediaDevice::MciMediaDevice() = default;

void MciMediaDevice::makeNoticeWindow() {
    if (window_ != nullptr) return;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    RegisterNoticeClass(instance);
    window_ = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance,
                              nullptr);
    if (window_ != nullptr) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc));
    }
}

MciMediaDevice::~MciMediaDevice() {
    handler_ = nullptr;
    close();
    closeSpare();
    if (window_ != nullptr) DestroyWindow(window_);
}

void MciMediaDevice::getReady() {}

std::string MciMediaDevice::ErrorText(DWORD code) {
    wchar_t text[256] = {};
    if (!mciGetErrorStringW(code, text, static_cast<UINT>(std::size(text)))) return {};
    return WideToUtf8(text);
}

LRESULT CALLBACK MciMediaDevice::WindowProc(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
    auto* self = reinterpret_cast<MciMediaDevice*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self != nullptr) {
        if (message == MM_MCINOTIFY) {
            self->onMciNotice(wParam, lParam);
            return 0;
        }
        if (message == kPassStarted) {
            if (static_cast<std::uint32_t>(wParam) == self->passNumber_) self->passStarted_ = true;
            return 0;
        }
        if (message == kDeliverNotice) {
            // The handler may issue commands, or replace itself: call a copy.
            const auto handler = self->handler_;
            if (handler) handler(static_cast<NotifyReason>(wParam));
            return 0;
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

std::optional<MciMediaDevice::FileStamp> MciMediaDevice::StampOf(const std::string& path) {
    const std::optional<std::wstring> name = Utf8ToWide(path);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!name || name->empty() || name->find(L'\0') != std::wstring::npos ||
        !GetFileAttributesExW(name->c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return std::nullopt;
    return FileStamp{Join(data.nFileSizeHigh, data.nFileSizeLow),
                     Join(data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime),
                     Join(data.ftCreationTime.dwHighDateTime, data.ftCreationTime.dwLowDateTime)};
}

std::string MciMediaDevice::openDevice(const std::string& path, const std::wstring& alias,
                                       UINT& deviceId) {
    deviceId = 0;
    const std::optional<std::wstring> element = Utf8ToWide(path);
    if (!element || element->find(L'\0') != std::wstring::npos)
        return ErrorText(MCIERR_FILENAME_REQUIRED);
    // The wave driver finds a name the ANSI code page cannot hold by its short form only.
    const std::wstring name = PathForAnsiReaders(*element);
    MCI_OPEN_PARMSW openParams{};
    openParams.dwCallback = reinterpret_cast<DWORD_PTR>(window_);
    openParams.lpstrElementName = name.c_str();
    DWORD flags = MCI_OPEN_ELEMENT | MCI_WAIT;
    if (!alias.empty()) {
        openParams.lpstrAlias = alias.c_str();
        flags |= MCI_OPEN_ALIAS;
    }
    MCIERROR error = mciSendCommandW(0, MCI_OPEN, flags, reinterpret_cast<DWORD_PTR>(&openParams));
    if (error != 0) return ErrorText(error);
    MCI_SET_PARMS setParams{};
    setParams.dwTimeFormat = MCI_FORMAT_MILLISECONDS;
    error = mciSendCommandW(openParams.wDeviceID, MCI_SET, MCI_SET_TIME_FORMAT | MCI_WAIT,
                            reinterpret_cast<DWORD_PTR>(&setParams));
    if (error != 0) {
        MCI_GENERIC_PARMS closeParams{};
        mciSendCommandW(openParams.wDeviceID, MCI_CLOSE, MCI_WAIT,
                        reinterpret_cast<DWORD_PTR>(&closeParams));
        return ErrorText(error);
    }
    deviceId = openParams.wDeviceID;
    return {};
}

void MciMediaDevice::prepare(const std::string& path) {
    const std::optional<FileStamp> stamp = path.empty() ? std::nullopt : StampOf(path);
    if (path == spare_.path && stamp == spare_.stamp) return;
    closeSpare();
    if (!stamp) return;
    makeNoticeWindow();
    spare_.path = path;
    spare_.stamp = stamp;
    // A file that cannot be opened keeps no device: its open() tells why.
    openDevice(path, AheadAlias(), spare_.deviceId);
}

void MciMediaDevice::closeSpare() {
    if (spare_.deviceId != 0) {
        MCI_GENERIC_PARMS params{};
        mciSendCommandW(spare_.deviceId, MCI_CLOSE, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&params));
    }
    spare_ = {};
}

std::string MciMediaDevice::open(const std::string& path) {
    close();
    makeNoticeWindow();
    if (spare_.deviceId != 0 && path == spare_.path && StampOf(path) == spare_.stamp) {
        deviceId_ = spare_.deviceId;
        spare_ = {};
        return {};
    }
    closeSpare();
    return openDevice(path, {}, deviceId_);
}

void MciMediaDevice::close() {
    if (deviceId_ == 0) return;
    settle(NotifyReason::Aborted);
    passActive_ = false;
    atEnd_ = false;
    MCI_GENERIC_PARMS params{};
    mciSendCommandW(deviceId_, MCI_CLOSE, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&params));
    deviceId_ = 0;
}

bool MciMediaDevice::isOpen() const {
    return deviceId_ != 0;
}

bool MciMediaDevice::startPass(std::int32_t from) {
    passFrom_ = from;
    passStartMs_ = GetTickCount64();
    atEnd_ = false;
    ++passNumber_;
    passStarted_ = false;
    MCI_PLAY_PARMS params{};
    params.dwCallback = reinterpret_cast<DWORD_PTR>(window_);
    passActive_ =
        mciSendCommandW(deviceId_, MCI_PLAY, MCI_NOTIFY, reinterpret_cast<DWORD_PTR>(&params)) == 0;
    if (passActive_) {
        PostMessageW(window_, kPassStarted, passNumber_, 0);
        // A driver that finds nothing left to play starts nothing and may tell nothing (Wine's
        // wave driver, when the play before had already handed all its sound to the output):
        // the pass has ended now, and says so itself.
        if (!modeIsPlay()) PostMessageW(window_, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, deviceId_);
    }
    return passActive_;
}

void MciMediaDevice::play(bool notify) {
    if (deviceId_ == 0) return;
    settle(NotifyReason::Superseded);
    noticeWanted_ = notify;
    if (!startPass(position())) settle(NotifyReason::Failure);
}

void MciMediaDevice::stop() {
    if (deviceId_ == 0) return;
    settle(NotifyReason::Aborted);
    passActive_ = false;
    MCI_GENERIC_PARMS params{};
    mciSendCommandW(deviceId_, MCI_STOP, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&params));
}

void MciMediaDevice::rewind() {
    if (deviceId_ == 0) return;
    settle(NotifyReason::Aborted);
    passActive_ = false;
    atEnd_ = false;
    MCI_SEEK_PARMS params{};
    mciSendCommandW(deviceId_, MCI_SEEK, MCI_SEEK_TO_START | MCI_WAIT,
                    reinterpret_cast<DWORD_PTR>(&params));
}

std::int32_t MciMediaDevice::status(DWORD item) {
    if (deviceId_ == 0) return 0;
    MCI_STATUS_PARMS params{};
    params.dwItem = item;
    if (mciSendCommandW(deviceId_, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT,
                        reinterpret_cast<DWORD_PTR>(&params)) != 0)
        return 0;
    return params.dwReturn > static_cast<DWORD_PTR>(INT32_MAX)
               ? INT32_MAX
               : static_cast<std::int32_t>(params.dwReturn);
}

bool MciMediaDevice::isPlaying() {
    // Between two passes of a loop MCI says stopped until the next pass has been started.
    return modeIsPlay() || (passActive_ && loop_);
}

bool MciMediaDevice::modeIsPlay() {
    if (deviceId_ == 0) return false;
    MCI_STATUS_PARMS params{};
    params.dwItem = MCI_STATUS_MODE;
    return mciSendCommandW(deviceId_, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT,
                           reinterpret_cast<DWORD_PTR>(&params)) == 0 &&
           params.dwReturn == MCI_MODE_PLAY;
}

std::int32_t MciMediaDevice::position() {
    // Some drivers go back to the start when a play ends (Wine's MP3 driver does): a play that
    // reached the end stands at the end, as the wave driver has it.
    return atEnd_ ? length() : status(MCI_STATUS_POSITION);
}

std::int32_t MciMediaDevice::length() {
    return status(MCI_STATUS_LENGTH);
}

void MciMediaDevice::setLoop(bool on) {
    loop_ = on;
}

void MciMediaDevice::setNotifyHandler(std::function<void(NotifyReason)> handler) {
    handler_ = std::move(handler);
}

void MciMediaDevice::settle(NotifyReason reason) {
    if (!noticeWanted_) return;
    noticeWanted_ = false;
    if (window_ != nullptr) PostMessageW(window_, kDeliverNotice, static_cast<WPARAM>(reason), 0);
}

// MCI's own notices tell when a pass of ours ended; the reason is judged here, the same way
// whatever the device's driver posts: play(), stop(), rewind() and close() settle the
// caller's notice themselves, and a pass that is no longer playing has ended at the end of
// the file (some drivers then say Aborted when a newer play had replaced an older one) or
// was cut short by something else. Only the window of this device receives these notices;
// a driver may name device 0 in them (Wine's MP3 driver does), another id is a device this
// one closed. What the driver posted before the current pass began (its kPassStarted came
// after) is about an older pass. A driver that says nothing at all leaves the pass active:
// the alarm's own watch finds such a sound standing still.
void MciMediaDevice::onMciNotice(WPARAM flags, LPARAM deviceId) {
    const UINT from = static_cast<UINT>(deviceId);
    if (!passActive_ || !passStarted_ || (from != 0 && from != deviceId_)) return;
    // Another end of a pass that a newer play() replaced: that play goes on. (A driver may
    // post the end of the current pass while it still says playing: that one is Successful.)
    if (flags != MCI_NOTIFY_SUCCESSFUL && modeIsPlay()) return;
    passActive_ = false;
    if (flags == MCI_NOTIFY_FAILURE) {
        settle(NotifyReason::Failure);
        return;
    }
    const std::int32_t end = length();
    if (flags != MCI_NOTIFY_SUCCESSFUL && position() < end) {
        settle(NotifyReason::Aborted);
        return;
    }
    const std::int32_t part = end - passFrom_;
    const ULONGLONG lasted = GetTickCount64() - passStartMs_;
    const bool heard = part <= 0 || lasted * 2 >= static_cast<ULONGLONG>(part);
    if (!heard) {
        settle(NotifyReason::Failure);
        return;
    }
    if (loop_ && part > 0) {
        // The next pass starts where the seek put it: the start, and so its whole length is
        // what it has to play (read back, the position would be the end this pass reached).
        MCI_SEEK_PARMS seek{};
        if (mciSendCommandW(deviceId_, MCI_SEEK, MCI_SEEK_TO_START | MCI_WAIT,
                            reinterpret_cast<DWORD_PTR>(&seek)) != 0 ||
            !startPass(0))
            settle(NotifyReason::Failure);
        return;
    }
    atEnd_ = true;
    settle(NotifyReason::Successful);
}

}  // namespace dorvane
