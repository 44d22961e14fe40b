// Short (8.3) paths, for the parts of Windows that read a file's name in the ANSI code page
// even when called with a wide one: MCI's wave driver and PlaySound open files through the
// multimedia file calls, which go through the ANSI OpenFile, so a name with a letter the
// code page lacks ("C:\Users\Łukasz\...", "żółw.wav") is not found. Its short form is found.
#pragma once

#include <optional>
#include <string>

namespace dorvane {

// The short form of an existing file's or folder's path; nothing where the path names
// nothing or the file system keeps no short names.
std::optional<std::wstring> ShortPathOf(const std::wstring& path);

// The path itself where the ANSI code page holds every letter of it, else its short form
// where there is one (else the path itself).
std::wstring PathForAnsiReaders(const std::wstring& path);

}  // namespace dorvane
