// A bare Win32 program that plays one sound file through MCI with the calls the clock's alarm
// uses (MCI_OPEN of the file as element, the time format set to milliseconds, MCI_PLAY with a
// notice to a message-only window), at a chosen wall-clock instant: the least onset MCI gives
// on this system, to compare the clock's alarm onset with.
//
//   bare_mci_alarm.exe FILE INSTANT_MS [open-first | pause-first]
//
// INSTANT_MS is the instant in milliseconds since 1970 (UTC). By default the file is opened at
// the instant and played at once, as the clock does in its alarm tick; with "open-first" it
// is opened at the start and only played at the instant; with "pause-first" it is opened and
// paused at the start (MCI_PAUSE, which has the driver ready its first data) and played at the
// instant. Prints "instant <ms>", "opened <ms>", "paused <ms>",
// "played <ms>" (wall-clock times as the commands returned) and "notice <flags>"; the exit
// status is the MCI error of the first command that failed, 0 when all went through.
#include <windows.h>
// (after windows.h)
#include <mmsystem.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

long long NowMs() {
    FILETIME ft;
    GetSystemTimePreciseAsFileTime(&ft);
    const unsigned long long t =
        (static_cast<unsigned long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    return static_cast<long long>(t / 10000ULL) - 11644473600000LL;
}

UINT deviceId = 0;

MCIERROR Open(const wchar_t* file, HWND window) {
    MCI_OPEN_PARMSW open{};
    open.dwCallback = reinterpret_cast<DWORD_PTR>(window);
    open.lpstrElementName = file;
    MCIERROR error = mciSendCommandW(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_WAIT,
                                     reinterpret_cast<DWORD_PTR>(&open));
    if (error != 0) return error;
    deviceId = open.wDeviceID;
    MCI_SET_PARMS set{};
    set.dwTimeFormat = MCI_FORMAT_MILLISECONDS;
    return mciSendCommandW(deviceId, MCI_SET, MCI_SET_TIME_FORMAT | MCI_WAIT,
                           reinterpret_cast<DWORD_PTR>(&set));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bare_mci_alarm FILE INSTANT_MS [open-first | pause-first]\n");
        return 2;
    }
    const wchar_t* file = argv[1];
    const long long instant = _wtoi64(argv[2]);
    const std::wstring mode = argc > 3 ? argv[3] : L"";
    const bool pauseFirst = mode == L"pause-first";
    const bool openFirst = mode == L"open-first" || pauseFirst;
    const HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
    timeBeginPeriod(1);
    if (openFirst) {
        if (const MCIERROR error = Open(file, window)) return static_cast<int>(error);
        std::printf("opened %lld\n", NowMs());
    }
    if (pauseFirst) {
        MCI_GENERIC_PARMS pause{};
        if (const MCIERROR error =
                mciSendCommandW(deviceId, MCI_PAUSE, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&pause)))
            return static_cast<int>(error);
        std::printf("paused %lld\n", NowMs());
    }
    for (long long left = instant - NowMs(); left > 0; left = instant - NowMs())
        Sleep(left > 30 ? static_cast<DWORD>(left - 20) : 1);
    std::printf("instant %lld\n", NowMs());
    if (!openFirst) {
        if (const MCIERROR error = Open(file, window)) return static_cast<int>(error);
        std::printf("opened %lld\n", NowMs());
    }
    MCI_PLAY_PARMS play{};
    play.dwCallback = reinterpret_cast<DWORD_PTR>(window);
    if (const MCIERROR error =
            mciSendCommandW(deviceId, MCI_PLAY, MCI_NOTIFY, reinterpret_cast<DWORD_PTR>(&play)))
        return static_cast<int>(error);
    std::printf("played %lld\n", NowMs());
    std::fflush(stdout);
    // The notice of the end, or ten seconds at most.
    const ULONGLONG until = GetTickCount64() + 10000;
    MSG msg;
    while (GetTickCount64() < until) {
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            continue;
        }
        if (msg.message == MM_MCINOTIFY) {
            std::printf("notice %u\n", static_cast<unsigned>(msg.wParam));
            break;
        }
        DispatchMessageW(&msg);
    }
    MCI_GENERIC_PARMS close{};
    mciSendCommandW(deviceId, MCI_CLOSE, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&close));
    timeEndPeriod(1);
    return 0;
}
