/*
 * Turns a key file into a list of lines that each keep their own text, so writing the file back is
 * little more than joining them. Parse sorts every line into a kind, and the lookups and edits
 * then go by kind, group and key in lines_. Values stay escaped in there: a text goes through
 * EscapeKeyFileValue before set(), and what rawValue() returns goes through UnescapeKeyFileValue.
 */
#include "platform/linux/key_file_text.h"

#include <glib.h>

namespace dorvane {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsUtf8(std::string_view text) {
    return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
}

bool IsControl(char c) {
    // Without the cast, a signed char would make every byte of a multi-byte UTF-8 character
    // negative and so a control character.
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
}

bool HasControl(std::string_view text) {
    for (char c : text) {
        if (IsControl(c)) return true;
    }
    return false;
}

// The blanks a key-file reader skips around names and before values (as GLib's loader).
bool IsBlank(char c) {
    return g_ascii_isspace(c);
}

std::string_view TrimLeft(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    return s;
}

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// A group name GLib takes (and UTF-8): not empty, no brackets, no control characters.
bool IsGroupName(std::string_view name) {
    return !name.empty() && name.find_first_of("[]") == std::string_view::npos &&
           !HasControl(name) && IsUtf8(name);
}

// "[name]", then nothing but spaces and tabs: the group's name, else nothing.
std::optional<std::string_view> GroupOfLine(std::string_view body) {
    // The caller has seen that body starts with "[", so close is at least 1. "[Clock]" has it at 6
    // and gives the 5 characters from 1; "[]" gives an empty name, which IsGroupName refuses.
    const std::size_t close = body.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    for (char c : body.substr(close + 1)) {
        if (c != ' ' && c != '\t') return std::nullopt;
    }
    const std::string_view name = body.substr(1, close - 1);
    if (!IsGroupName(name)) return std::nullopt;
    return name;
}

// A key name as this reader takes it: one GLib takes ("name" or "name[locale]", the locale
// of letters, digits, "-", "_", ".", "@"), in UTF-8 and without control characters.
bool IsKeyName(std::string_view key) {
    // The UTF-8 check has to come before the locale loop below, which steps by whole characters
    // and relies on well-formed text.
    if (key.empty() || HasControl(key) || !IsUtf8(key)) return false;
    const std::size_t open = key.find('[');
    // Without a "[" open is npos and base is the whole key.
    const std::string_view base = key.substr(0, open);
    if (base.empty() || base.find(']') != std::string_view::npos || base.back() == ' ')
        return false;
    if (open == std::string_view::npos) return true;
    std::string_view locale = key.substr(open + 1);
    if (locale.empty() || locale.back() != ']') return false;
    // "Name[de]" leaves "de" to check here. "Name[]" leaves nothing, so the loop does not run and
    // the key is accepted.
    locale.remove_suffix(1);
    const char* end = locale.data() + locale.size();
    for (const char* p = locale.data(); p < end; p = g_utf8_next_char(p)) {
        const gunichar c = g_utf8_get_char(p);
        if (!g_unichar_isalnum(c) && c != '-' && c != '_' && c != '.' && c != '@') return false;
    }
    return true;
}

bool IsUtf8Encoding(std::string_view value) {
    constexpr std::string_view kUtf8 = "UTF-8";
    // The sizes must match first, so "utf-8" passes but "UTF-8" with a trailing blank does not.
    return value.size() == kUtf8.size() &&
           g_ascii_strncasecmp(value.data(), kUtf8.data(), kUtf8.size()) == 0;
}

}  // namespace

KeyFileText KeyFileText::Parse(std::string_view data) {
    KeyFileText file;
    if (data.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        data.remove_prefix(kByteOrderMark.size());
    std::optional<std::string> group;       // none before the first group line
    std::optional<std::string> firstGroup;  // where GLib looks for "Encoding"
    // Stops when no bytes are left, so a final line end does not add an empty line: "a=1\n" is one
    // line.
    for (int number = 1; !data.empty(); ++number) {
        const std::size_t newline = data.find('\n');
        Line line;
        std::string_view raw = data.substr(0, newline);
        if (newline == std::string_view::npos) {
            data = {};
            // The last line has no end: written back with one, a carriage return of its own
            // must not be taken for part of that end.
            if (!raw.empty() && raw.back() == '\r') line.end = "\r\n";
        } else {
            data.remove_prefix(newline + 1);
            if (!raw.empty() && raw.back() == '\r') {
                raw.remove_suffix(1);
                line.end = "\r\n";
            }
        }
        line.text = std::string(raw);

        const std::string_view body = TrimLeft(raw);
        // Tested before any check of names or UTF-8, so a comment in another encoding is kept as
        // it is.
        if (body.empty() || body.front() == '#') {
            file.lines_.push_back(std::move(line));  // a comment or a blank line
            continue;
        }
        // Unreadable until proven otherwise: only a group or key line that passes all its checks
        // below gets another kind.
        line.kind = Line::Kind::Unreadable;
        if (body.front() == '[') {
            if (const std::optional<std::string_view> name = GroupOfLine(body)) {
                line.kind = Line::Kind::Group;
                line.group = std::string(*name);
                if (!firstGroup) firstGroup = line.group;
            }
            // The keys under a group line that cannot be read belong to no group.
            group = line.kind == Line::Kind::Group ? std::optional(line.group) : std::nullopt;
        } else if (const std::size_t equals = body.find('=');
                   equals != std::string_view::npos && equals != 0 && group) {
            // The first "=" splits the line: "a = b=c" gives the key "a" and the value "b=c".
            // Blanks at the end of the value stay part of it, and its UTF-8 is left for
            // UnescapeKeyFileValue to check.
            const std::string_view key = TrimRight(body.substr(0, equals));
            const std::string_view value = TrimLeft(body.substr(equals + 1));
            // Groups are compared by name, so a later section that repeats the first group's name
            // falls under the "Encoding" rule too.
            if (IsKeyName(key) &&
                !(group == firstGroup && key == "Encoding" && !IsUtf8Encoding(value))) {
                line.kind = Line::Kind::Key;
                line.group = *group;
                line.key = std::string(key);
                line.value = std::string(value);
            }
        }
        if (line.kind == Line::Kind::Unreadable) file.unreadable_.push_back(number);
        file.lines_.push_back(std::move(line));
    }
    return file;
}

std::optional<std::string> KeyFileText::rawValue(std::string_view group,
                                                 std::string_view key) const {
    // Searched from the end so that the last repeat wins, the same line that set() replaces.
    for (auto it = lines_.rbegin(); it != lines_.rend(); ++it) {
        if (it->kind == Line::Kind::Key && it->group == group && it->key == key) return it->value;
    }
    return std::nullopt;
}

// Neither the names nor the value are checked here, and they go into the line's text as given: a
// raw line break in escaped would become two lines at the next Parse. unreadable_ keeps the
// numbers of the parsed text and does not follow lines added or dropped here.
void KeyFileText::set(std::string_view group, std::string_view key, const std::string& escaped) {
    Line line;
    line.kind = Line::Kind::Key;
    line.group = std::string(group);
    line.key = std::string(key);
    line.value = escaped;
    line.text = line.key + "=" + escaped;

    // The key's last line takes the value; earlier repeats go.
    std::optional<std::size_t> last;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        if (l.kind == Line::Kind::Key && l.group == group && l.key == key) last = i;
    }
    if (last) {
        // The replaced line keeps its line end; a newly added one has the default "\n".
        line.end = lines_[*last].end;
        lines_[*last] = line;
        for (std::size_t i = *last; i-- > 0;) {
            const Line& l = lines_[i];
            if (l.kind == Line::Kind::Key && l.group == group && l.key == key)
                lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return;
    }
    // After the last key (or header) of the group's last section.
    std::optional<std::size_t> after;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        // Comments, blank and unreadable lines do not count, so a new key lands before the blank
        // line or comment that leads to the next group.
        if ((l.kind == Line::Kind::Group || l.kind == Line::Kind::Key) && l.group == group)
            after = i;
    }
    if (after) {
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(*after + 1), line);
        return;
    }
    // A blank line sets the new group apart, unless the file is empty or already ends in one.
    if (!lines_.empty() && !TrimLeft(lines_.back().text).empty()) lines_.push_back(Line{});
    Line header;
    header.kind = Line::Kind::Group;
    header.group = std::string(group);
    header.text = "[" + header.group + "]";
    lines_.push_back(header);
    lines_.push_back(line);
}

bool KeyFileText::remove(std::string_view group, std::string_view key) {
    const auto before = lines_.size();
    // Only key lines go; the group's header stays even when no key is left under it.
    std::erase_if(lines_, [&](const Line& l) {
        return l.kind == Line::Kind::Key && l.group == group && l.key == key;
    });
    return lines_.size() != before;
}

std::string KeyFileText::text() const {
    std::string out;
    for (const Line& l : lines_) {
        // The mark starts with "#", so the next Parse takes the line for a comment and it is not
        // marked a second time.
        if (l.kind == Line::Kind::Unreadable) out += kUnreadableMark;
        out += l.text;
        out += l.end;
    }
    return out;
}

bool IsStorableKeyName(std::string_view name) {
    // IsKeyName comes first because it refuses an empty name, on which front() and back() must not
    // be called. Banning brackets also rules out "Name[de]", which IsKeyName alone accepts.
    return IsKeyName(name) && name.find_first_of("=[]") == std::string_view::npos &&
           name.front() != '#' && !IsBlank(name.front()) && !IsBlank(name.back()) &&
           name != "Encoding";
}

std::optional<std::string> EscapeKeyFileValue(std::string_view text) {
    // Given a length, g_utf8_validate also refuses a zero byte, so that case needs no test of its
    // own.
    if (!IsUtf8(text) || (!text.empty() && text.front() == '\f')) return std::nullopt;
    std::string out;
    bool leading = true;
    for (char c : text) {
        // Parse trims blanks before a value, so leading spaces must be escaped; later ones survive
        // as they are. "  a b" becomes "\s\sa b".
        if (c == ' ' && leading) {
            out += "\\s";
            continue;
        }
        leading = false;
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::optional<std::string> UnescapeKeyFileValue(std::string_view stored) {
    std::string out;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (stored[i] != '\\') {
            out += stored[i];
            continue;
        }
        // Steps onto the letter after the backslash, and the loop then steps past it. Pairs are
        // thus read from the left: two backslashes and an "n" give a backslash and an "n", not a
        // line break.
        if (++i == stored.size()) return std::nullopt;  // an escape at the end of the line
        switch (stored[i]) {
            case 's':
                out += ' ';
                break;
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case '\\':
                out += '\\';
                break;
            default:
                return std::nullopt;
        }
    }
    // Checked after decoding, since Parse lets values through without looking at their encoding.
    if (!IsUtf8(out) || out.find('\0') != std::string::npos) return std::nullopt;
    return out;
}

}  // namespace dorvane
