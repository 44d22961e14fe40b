// Writing a small file whole: the content goes to a file of its own beside the target,
// flushed to the disk, and then takes the target's name in one step, so readers see the old
// or the new content, never a torn one.
//
// The file in the making has no name at all where the file system allows (O_TMPFILE, named
// by linkat once complete): a run that ends in between leaves nothing behind. Elsewhere, and
// for the moment between linkat and rename, it is named TemporaryNameFor(<file>, <pid>): a
// hidden name with the program's marker and the process that made it, so that a later run
// can tell its own leftovers from the user's files and remove only those.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace dorvane {

// ".<base>.dorvane-save-<pid>": the name of a file in the making for the file named base.
std::string TemporaryNameFor(std::string_view base, pid_t pid);

// The process that made `entry`, when it is a name TemporaryNameFor gives for base.
std::optional<pid_t> TemporaryNameOwner(std::string_view entry, std::string_view base);

// Writes `contents` to `path` atomically with exactly the given mode, replacing what is
// there. False on any failure; the old file is then untouched.
bool ReplaceFileAtomically(const std::string& path, const std::string& contents, mode_t mode);

enum class NewFile { Made, AlreadyThere, Failed };

// Makes `path` with `contents` whole, unless something is there already: never replaces.
NewFile CreateFileAtomically(const std::string& path, const std::string& contents, mode_t mode);

// Removes the files in the making that runs which have ended left beside `path`: regular
// files of this user, in the folder that holds the name `path` (never a link's target's),
// named by TemporaryNameFor for its name and a process that no longer runs.
void RemoveStaleTemporaries(const std::string& path);

// Creates the folder of `path` and its parents (mode 0700 for new ones). False on failure.
bool MakeParentFolders(const std::string& path);

}  // namespace dorvane
