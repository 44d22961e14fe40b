#include "platform/linux/key_file_text.h"

#include <glib.h>

namespace dorvane {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsUtf8(std::string_view text) {
    return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
}

// A key GLib would take: no control characters.
bool IsKeyName(std::string_view key) {
    for (char c : key) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    }
    return IsUtf8(key);
}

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

}  // namespace

KeyFileText KeyFileText::Parse(std::string_view data) {
    KeyFileText file;
    if (data.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        data.remove_prefix(kByteOrderMark.size());
        ++file.dropped_;
    }
    std::optional<std::string> group;  // none before the first group line
    while (!data.empty()) {
        const std::size_t end = data.find('\n');
        std::string_view raw = data.substr(0, end);
        data.remove_prefix(end == std::string_view::npos ? data.size() : end + 1);
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

        Line line;
        line.text = std::string(raw);
        const std::string_view body = TrimLeft(raw);
        if (body.empty() || body.front() == '#') {
            if (!IsUtf8(raw)) {
                ++file.dropped_;
                continue;
            }
            file.lines_.push_back(std::move(line));  // a comment or a blank line
            continue;
        }
        if (body.front() == '[') {
            const std::size_t close = body.find(']');
            const std::string_view name =
                close == std::string_view::npos ? std::string_view() : body.substr(1, close - 1);
            if (name.empty() || !TrimRight(body.substr(close + 1)).empty() || !IsUtf8(name) ||
                name.find_first_of("[]") != std::string_view::npos) {
                ++file.dropped_;
                continue;
            }
            line.kind = Line::Kind::Group;
            line.group = std::string(name);
            group = line.group;
            file.lines_.push_back(std::move(line));
            continue;
        }
        const std::size_t equals = body.find('=');
        const std::string_view key = equals == std::string_view::npos
                                         ? std::string_view()
                                         : TrimRight(body.substr(0, equals));
        if (!group || key.empty() || !IsKeyName(key)) {
            ++file.dropped_;
            continue;
        }
        line.kind = Line::Kind::Key;
        line.group = *group;
        line.key = std::string(key);
        line.value = std::string(TrimLeft(body.substr(equals + 1)));
        file.lines_.push_back(std::move(line));
    }
    return file;
}

std::optional<std::string> KeyFileText::rawValue(std::string_view group,
                                                 std::string_view key) const {
    for (auto it = lines_.rbegin(); it != lines_.rend(); ++it) {
        if (it->kind == Line::Kind::Key && it->group == group && it->key == key) return it->value;
    }
    return std::nullopt;
}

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
        if (l.kind == Line::Kind::Group && l.group == group) after = i;
        if (l.kind == Line::Kind::Key && l.group == group) after = i;
    }
    if (after) {
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(*after + 1), line);
        return;
    }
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
    std::erase_if(lines_, [&](const Line& l) {
        return l.kind == Line::Kind::Key && l.group == group && l.key == key;
    });
    return lines_.size() != before;
}

std::string KeyFileText::text() const {
    std::string out;
    for (const Line& l : lines_) {
        if (!IsUtf8(l.text)) continue;  // a value of bytes that are not text: never written back
        out += l.text;
        out += '\n';
    }
    return out;
}

std::string EscapeKeyFileValue(std::string_view text) {
    std::string out;
    bool leading = true;
    for (char c : text) {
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
    if (!IsUtf8(out) || out.find('\0') != std::string::npos) return std::nullopt;
    return out;
}

}  // namespace dorvane
