// The settings key as a keyfile: $XDG_CONFIG_HOME/Meltrin/Dorvane.conf, one group
// [Dorvane], one key per value name, the stored texts as the values.
//
// Implements:
//  - the file is the key: nothing at the path is a missing key (open() false, query()
//    Missing, write() false). Anything else there opens: a readable regular file is read,
//    also when it cannot be written; what cannot be read (a folder, a FIFO, a dangling link,
//    a file or folder without read permission) reads as ReadError for every name;
//  - lenient reading (KeyFileText): a line GLib's loader would refuse (a stray line, a key
//    before the first group or under a group line that cannot be read, a group or key name
//    GLib does not take) costs only itself; such lines are counted by unreadableLines() and
//    kept in the file, unused, written back as a comment that says so; a byte-order mark is
//    dropped;
//  - open() reads the file once; queries answer from that reading until close();
//  - create(): the folder and a file holding only the group, never touching an existing file
//    (made whole beside it and linked in);
//  - writeAll(): one replacement of the whole file for all the values given (write, fsync,
//    rename), read anew just before, keeping its mode, comments, unknown keys and groups,
//    every other line byte for byte, and through a symbolic link to its target; write() and
//    remove() are the same for one value. Whatever the file held, GLib's loader takes the
//    file written, and reading it again gives the same values;
//  - the file in the making has no name (O_TMPFILE) but for the moment of the rename, when it
//    is ".Dorvane.conf.dorvane-save-<pid>" (atomic_file.h); before its first save the clock
//    removes such files of processes that no longer run, in the settings folder only. It
//    removes nothing else, and nothing in the folder of a link's target;
//  - keyfile escaping, so texts with newlines, leading blanks, backslashes, "=" or "[" come
//    back byte for byte.
// Does not implement:
//  - expandable texts (ExpandText): a keyfile has no such type;
//  - texts that are not valid UTF-8 or begin with a form feed, and names a keyfile cannot
//    hold (IsStorableKeyName: "=", "[", "]", control characters, a leading "#", leading or
//    trailing blanks, "Encoding"): such writes fail; a stored value that is not valid UTF-8
//    or holds a broken escape reads as OtherType (and is kept as it is);
//  - files over 64 MiB (read as ReadError);
//  - removing a file in the making that a run killed at the moment of its rename left beside
//    a link's target;
//  - locking against another process writing the same file at the same moment (the last
//    complete write wins; the file is never torn).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/linux/key_file_text.h"
#include "ports/settings_key.h"

namespace dorvane {

class SettingsFile final : public SettingsKey {
  public:
    explicit SettingsFile(std::string path);

    // $XDG_CONFIG_HOME/Meltrin/Dorvane.conf, or ~/.config/Meltrin/Dorvane.conf.
    static std::string DefaultPath();

    bool open() override;
    bool create() override;
    StoredValue query(const std::string& name) override;
    bool write(const std::string& name, const std::string& text) override;
    bool writeAll(const std::vector<std::pair<std::string, std::string>>& values) override;
    bool remove(const std::string& name) override;
    void close() override;
    std::vector<int> unreadableLines() const override;

    const std::string& path() const { return path_; }

  private:
    // Applies `change` to the file as it is now and replaces it; false when that fails.
    template <typename Change>
    bool rewrite(Change change);
    void removeStaleTemporaries();

    std::string path_;
    bool open_ = false;
    std::optional<KeyFileText> contents_;  // the reading of open(); none when unreadable
    bool swept_ = false;                   // stale temporaries looked for
};

}  // namespace dorvane
