// Texts at the Windows boundary: UTF-8 inside the program, UTF-16 for the wide calls, the
// bytes of code page 1252 (Windows' Western ANSI code page) for the calls that keep the
// settings in the form the clock has always stored them.
#pragma once

#include <optional>
#include <string>

namespace dorvane {

// The UTF-16 form of a UTF-8 text; nothing when the text is not valid UTF-8.
std::optional<std::wstring> Utf8ToWide(const std::string& text);
// The UTF-16 form of a UTF-8 text for the wide calls (captions, paths), an invalid sequence
// as U+FFFD.
std::wstring Widen(const std::string& text);
// The UTF-8 form of a UTF-16 text (a lone surrogate becomes U+FFFD).
std::string WideToUtf8(const std::wstring& text);
// The code page 1252 bytes of a UTF-8 text; nothing when the text is not valid UTF-8 or holds
// a character that code page lacks (never a look-alike or a question mark instead).
std::optional<std::string> Utf8ToCodePage1252(const std::string& text);
// The UTF-8 form of code page 1252 bytes (every byte has a character).
std::string CodePage1252ToUtf8(const std::string& bytes);

}  // namespace dorvane
