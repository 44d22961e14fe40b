// Texts at the boundary with Windows: the program holds UTF-8, the wide
// Windows calls take UTF-16.
//
// Implements: UTF-8 to UTF-16 and back (invalid sequences become U+FFFD).
// Not: the ANSI code page (the registry adapter converts for itself).
#pragma once

#include <string>

namespace dorvane {

std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& utf16);

}  // namespace dorvane
