// The text of a settings key file, read leniently and changed line by line.
//
// Reads the freedesktop key-file syntax as GLib's loader does: "[group]" lines, "key=value"
// lines, "#" comments and blank lines, LF or CR LF line ends. Unlike GLib it never refuses a
// whole file: a line GLib would refuse (neither comment, group nor key; a group or key name
// GLib does not take; a key before the first group or under a group line that cannot be
// read; an "Encoding" other than UTF-8 in the first group) and every line that is not UTF-8
// apart from comments and values is "unreadable": it is kept, unused, and written back as a
// comment that says so (kUnreadableMark followed by the line as it was), so that nothing the
// user wrote is lost and GLib takes every file written. A UTF-8 byte-order mark is dropped.
// Everything else (comments, unknown keys and groups, their order, line ends) is written back
// byte for byte; only the keys that are set or removed change.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dorvane {

// What a line that cannot be read becomes when the file is written.
inline constexpr std::string_view kUnreadableMark = "# Dorvane could not read this line: ";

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
    // The file's text: every line as read (an unreadable one as a comment) or as set.
    std::string text() const;
    // The numbers (from 1) of the lines the parse could not read, in order.
    const std::vector<int>& unreadableLines() const { return unreadable_; }

  private:
    struct Line {
        enum class Kind { Other, Group, Key, Unreadable };
        Kind kind = Kind::Other;
        std::string text;             // the line as a reader sees it, without its end
        std::string_view end = "\n";  // its end as written back: "\n", or "\r\n"
        std::string group;            // Group: its name; Key: the group it belongs to
        std::string key;              // Key: its name
        std::string value;            // Key: the stored (escaped) value
    };
    std::vector<Line> lines_;
    std::vector<int> unreadable_;
};

// A name that can be stored as a key and read back unchanged by this reader and by GLib: not
// empty, UTF-8, no control characters, "=", "[", "]", no leading "#" or blank, no trailing
// blank, and not "Encoding" (which GLib reserves).
bool IsStorableKeyName(std::string_view name);

// A text as a key-file value: "\\", line breaks, tabs and leading blanks escaped as GLib does.
// Nothing for a text no key file gives back unchanged: not UTF-8, a zero byte, or a form feed
// first (readers drop it and there is no escape for it).
std::optional<std::string> EscapeKeyFileValue(std::string_view text);
// The text of a stored value; nothing when it holds a broken escape or is not UTF-8.
std::optional<std::string> UnescapeKeyFileValue(std::string_view stored);

}  // namespace dorvane
