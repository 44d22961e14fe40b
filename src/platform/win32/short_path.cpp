/*
 * Keeps a path readable for code that sees it only in the ANSI code page: a trial conversion
 * decides whether the path can stay, and the short form is looked up only when a character would
 * be lost.
 */
#include "platform/win32/short_path.h"

#include <windows.h>

namespace dorvane {

std::optional<std::wstring> ShortPathOf(const std::wstring& path) {
    if (path.empty()) return std::nullopt;
    const DWORD size = GetShortPathNameW(path.c_str(), nullptr, 0);
    if (size == 0) return std::nullopt;
    std::wstring shortPath(size, L'\0');
    const DWORD got = GetShortPathNameW(path.c_str(), shortPath.data(), size);
    // On success the count leaves out the terminating null, so a value of size or more means the
    // buffer no longer suffices.
    if (got == 0 || got >= size) return std::nullopt;
    shortPath.resize(got);
    return shortPath;
}

std::wstring PathForAnsiReaders(const std::wstring& path) {
    // A UTF-8 ANSI code page holds every letter (and takes no "default character" flag).
    if (path.empty() || GetACP() == CP_UTF8) return path;
    BOOL usedDefault = FALSE;
    const int bytes =
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path.data(),
                            static_cast<int>(path.size()), nullptr, 0, nullptr, &usedDefault);
    if (bytes > 0 && !usedDefault) return path;
    return ShortPathOf(path).value_or(path);
}

}  // namespace dorvane
