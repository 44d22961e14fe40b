// The settings key as a keyfile: $XDG_CONFIG_HOME/Meltrin/Dorvane.conf, one group
// [Dorvane], one key per value name, the stored texts as the values.
//
// Implements:
//  - the file is the key: nothing at the path is a missing key (open() false, query()
//    Missing, write() false). Anything else there opens: a readable regular file is read,
//    also when it cannot be written; what cannot be read (a folder, a FIFO, a dangling link,
//    a file or folder without read permission) reads as ReadError for every name;
//  - lenient reading (KeyFileText): a stray line, a byte-order mark or a key before the first
//    group costs only that line, never the file;
//  - open() reads the file once; queries answer from that reading until close();
//  - create(): the folder and a file holding only the group, never touching an existing file;
//  - writeAll(): one replacement of the whole file for all the values given (write, fsync,
//    rename), read anew just before, keeping its mode, comments, unknown keys and groups,
//    and through a symbolic link to its target; write() and remove() are the same for one
//    value; temporary files that an earlier run left beside the file are removed first;
//  - keyfile escaping, so texts with newlines, leading blanks, backslashes, "=" or "[" come
//    back byte for byte.
// Does not implement:
//  - expandable texts (ExpandText): a keyfile has no such type;
//  - texts or names that are not valid UTF-8, and names a keyfile cannot hold ("=", "[", "]",
//    line breaks, leading or trailing blanks): such writes fail; a stored value that is not
//    valid UTF-8 or holds a broken escape reads as OtherType;
//  - files over 64 MiB (read as ReadError);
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
