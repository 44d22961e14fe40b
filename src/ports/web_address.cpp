/*
 * Judges an address by its bytes alone: a scheme match gives the length to skip, then a scan looks
 * for forbidden bytes.
 */
#include "ports/web_address.h"

namespace dorvane {

namespace {

// The prefix must be lower case, as only the text's ASCII letters are folded.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool IsWebAddress(std::string_view url) {
    const std::size_t rest = StartsWithNoCase(url, "http://")    ? 7
                             : StartsWithNoCase(url, "https://") ? 8
                                                                 : 0;
    if (rest == 0 || url.size() == rest) return false;
    for (const char c : url) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and fail as controls.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) return false;
    }
    return true;
}

}  // namespace dorvane
