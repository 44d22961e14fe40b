/*
 * Turns a list of line numbers into a message for the user, with its own wording for a single line
 * and a limit on the numbers named.
 */
#include "settings/unreadable_lines.h"

#include <algorithm>

namespace dorvane {

std::string UnreadableLinesText(const std::vector<int>& lines) {
    if (lines.empty()) return "";
    if (lines.size() == 1) {
        return "Line " + std::to_string(lines[0]) +
               " of the settings file could not be read. It is kept in the file as a comment "
               "and has no effect.";
    }
    constexpr std::size_t kNamed = 5;
    std::string numbers;
    const std::size_t named = std::min(lines.size(), kNamed);
    for (std::size_t i = 0; i < named; ++i) {
        // "and" comes only before the true last number: 3, 7, 9 gives "3, 7 and 9", while six
        // numbers give five with commas, then the count.
        if (i > 0) numbers += i + 1 == lines.size() ? " and " : ", ";
        numbers += std::to_string(lines[i]);
    }
    if (lines.size() > kNamed) numbers += " … (" + std::to_string(lines.size()) + " lines)";
    return "Lines " + numbers +
           " of the settings file could not be read. They are kept in the file as comments "
           "and have no effect.";
}

}  // namespace dorvane
