// The file questions the alarm asks about its sounds.
#pragma once

#include <string>

namespace dorvane {

// True when a regular file (or a link to one) of that name exists.
bool FileExists(const std::string& path);

// Everything up to and including the last path separator (and, where paths
// have drives, the drive colon); empty for a bare file name.
std::string DirectoryPart(const std::string& path);

}  // namespace dorvane
