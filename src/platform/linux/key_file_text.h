// The text of a settings key file, read leniently and changed line by line.
//
// Reads the freedesktop key-file syntax as GLib writes it: "[group]" lines, "key=value"
// lines, "#" comments and blank lines, CR LF or LF line ends. Unlike GLib it never refuses
// a whole file: a UTF-8 byte-order mark, a line that is neither comment, group nor key, a
// key before the first group or with control characters, and a line that is not UTF-8 are
// dropped, each costing only itself. (A key line of a group whose value is not UTF-8 is
// kept for reading, so that the value reads as "not a text", and left out when written.) Everything
// else (comments, unknown keys and groups, their order) is written back as it was; only the keys
// that are set or removed change.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dorvane {

class KeyFileText {
  public:
    // Parses a whole file's bytes.
    static KeyFileText Parse(std::string_view data);

    // The value of `key` in `group` as stored (still escaped), the last one when repeated.
    std::optional<std::string> rawValue(std::string_view group, std::string_view key) const;
    // Stores an escaped value: replaces the key's last line (dropping earlier repeats), or adds
    // it after the group's last key, or adds the group at the end of the file.
    void set(std::string_view group, std::string_view key, const std::string& escaped);
    // Removes every line of the key in the group; false when there was none.
    bool remove(std::string_view group, std::string_view key);
    // The file's text: the kept lines that are UTF-8, each ending with "\n".
    std::string text() const;
    // How many lines (and byte-order marks) the parse dropped.
    int dropped() const { return dropped_; }

  private:
    struct Line {
        enum class Kind { Other, Group, Key };
        Kind kind = Kind::Other;
        std::string text;   // the whole line as read or written, without its end
        std::string group;  // Group: its name; Key: the group it belongs to
        std::string key;    // Key: its name
        std::string value;  // Key: the stored (escaped) value
    };
    std::vector<Line> lines_;
    int dropped_ = 0;
};

// A text as a key-file value: "\\", line breaks, tabs and leading blanks escaped as GLib does.
std::string EscapeKeyFileValue(std::string_view text);
// The text of a stored value; nothing when it holds a broken escape or is not UTF-8.
std::optional<std::string> UnescapeKeyFileValue(std::string_view stored);

}  // namespace dorvane
