// The settings key as a keyfile: $XDG_CONFIG_HOME/Meltrin/Dorvane.conf, one group
// [Dorvane], one key per value name, the stored texts as the values.
//
// Implements:
//  - the file is the key: a missing file is a missing key (open() false, query() Missing,
//    write() false); open() is also false when the file cannot be both read and written;
//  - create(): the folder and a file holding only the group, never touching an existing file;
//  - every call reads the file anew; every write or remove replaces the whole file atomically
//    (write, fsync, rename), keeping its mode, comments, unknown keys and groups;
//  - keyfile escaping, so texts with newlines, leading blanks, backslashes, "=" or "[" come
//    back byte for byte.
// Does not implement:
//  - expandable texts (ExpandText): a keyfile has no such type;
//  - texts or names that are not valid UTF-8, and names a keyfile cannot hold ("=", "[", "]",
//    line breaks, leading or trailing blanks): such writes fail; a stored value that is not
//    valid UTF-8 or holds a broken escape reads as OtherType;
//  - locking against another process writing the same file at the same moment (the last
//    complete write wins; the file is never torn).
#pragma once

#include <string>

#include "platform/settings_key.h"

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
    bool remove(const std::string& name) override;
    void close() override;

    const std::string& path() const { return path_; }

  private:
    std::string path_;
    bool open_ = false;
};

}  // namespace dorvane
