/*
 * Gives the program its own path and folder, the marker that tells a second instance from the
 * first, a way to end, and an error log. dataFolder() is derived from executablePath() at each
 * call, so an empty path gives an empty folder.
 */
#include "platform/win32/win32_process.h"

#include <windows.h>

#include <cstdio>
#include <optional>
#include <utility>

#include "platform/win32/text_encoding.h"

namespace dorvane {

Win32Process::Win32Process(std::function<void()> onTerminate)
    : onTerminate_(std::move(onTerminate)) {}

// Either slash counts, and the last one is kept: "C:\Clock\dorvane.exe" gives "C:\Clock\".
std::string Win32Process::FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string Win32Process::executablePath() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        // On success the size leaves out the terminating null, so it is always below the buffer's
        // size; a cut path gives a size equal to it.
        const DWORD size =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (size == 0) return {};
        // A full buffer means the path was cut: try again with a larger one.
        if (size < buffer.size()) {
            buffer.resize(size);
            return WideToUtf8(buffer);
        }
        // The buffer doubles from 260 characters up to 33280, past the longest path Windows
        // allows; a path that fills even that gives an empty string.
        if (buffer.size() >= 32768) return {};
        buffer.resize(buffer.size() * 2);
    }
}

std::string Win32Process::dataFolder() {
    return FolderOf(executablePath());
}

void Win32Process::trimWorkingSet() {
    SetProcessWorkingSetSize(GetCurrentProcess(), static_cast<SIZE_T>(-1), static_cast<SIZE_T>(-1));
}

InstanceMarker Win32Process::acquireInstanceMarker(const std::string& name) {
    const std::optional<std::string> ansi = Utf8ToCodePage1252(name);
    if (!ansi || ansi->empty()) return InstanceMarker::Failed;
    // Cleared first, so that an ERROR_ALREADY_EXISTS left by an earlier call cannot be mistaken
    // for this one's answer.
    SetLastError(ERROR_SUCCESS);
    // The handle is never closed: the system closes it when the process ends.
    const HANDLE marker = CreateMutexA(nullptr, FALSE, ansi->c_str());
    // This test must come before the null test: for an existing mutex CreateMutexA still returns a
    // valid handle.
    if (GetLastError() == ERROR_ALREADY_EXISTS) return InstanceMarker::AlreadyExists;
    return marker != nullptr ? InstanceMarker::Acquired : InstanceMarker::Failed;
}

void Win32Process::terminate() {
    if (onTerminate_) {
        onTerminate_();
    } else {
        PostQuitMessage(0);
    }
}

void Win32Process::logError(const std::string& line) {
    const std::string text = "dorvane: " + line + "\n";
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
    // Text that does not convert to wide characters still reaches the debugger, as its raw bytes.
    if (const std::optional<std::wstring> wide = Utf8ToWide(text)) {
        OutputDebugStringW(wide->c_str());
    } else {
        OutputDebugStringA(text.c_str());
    }
}

}  // namespace dorvane
