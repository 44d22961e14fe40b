// Replacing a small file whole: written to a temporary file beside it, flushed to the disk
// and renamed over it, so readers see the old or the new content, never a torn one.
#pragma once

#include <sys/types.h>

#include <string>

namespace dorvane {

// Writes `contents` to `path` atomically with the given mode. False on any failure; the old
// file is then untouched.
bool ReplaceFileAtomically(const std::string& path, const std::string& contents, mode_t mode);

// Creates the folder of `path` and its parents (mode 0700 for new ones). False on failure.
bool MakeParentFolders(const std::string& path);

}  // namespace dorvane
