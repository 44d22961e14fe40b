/*
 * Looks up sound files on disk and cuts folders out of path text.
 */
#include "alarm/sound_files.h"

#include <filesystem>
#include <system_error>

#include "form/file_path.h"

namespace dorvane {

bool FileExists(const std::string& path) {
    if (path.empty()) return false;
    // With the error code, a failed lookup gives false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(FilePath(path), ec);
}

std::string DirectoryPart(const std::string& path) {
    const bool driveLetters = std::filesystem::path::preferred_separator == '\\';
    const auto cut = path.find_last_of(driveLetters ? "/\\:" : "/");
    // "/a/b.mp3" gives "/a/".
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

}  // namespace dorvane
