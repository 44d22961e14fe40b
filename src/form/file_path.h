// A file's name as the program holds it (UTF-8) turned into a path of the file system.
// Every file the core opens or asks about goes through here: on Windows the path is then
// the wide (UTF-16) name and the standard library opens it with the wide calls, so a
// folder named "Łukasz" or "Hélène" opens whatever the system's ANSI code page; elsewhere
// the bytes are the name.
#pragma once

#include <filesystem>
#include <string>

namespace dorvane {

inline std::filesystem::path FilePath(const std::string& utf8) {
    return std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

}  // namespace dorvane
