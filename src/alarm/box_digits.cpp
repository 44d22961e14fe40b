/*
 * Checks a time box's text character by character, so signs, blanks and longer entries are
 * refused.
 */
#include "alarm/box_digits.h"

namespace dorvane {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::optional<std::string> BoxTwoDigits(const std::string& text, int highest) {
    std::string two;
    if (text.size() == 1 && IsDigit(text[0])) {
        two = "0" + text;
    } else if (text.size() == 2 && IsDigit(text[0]) && IsDigit(text[1])) {
        two = text;
    } else {
        return std::nullopt;
    }
    // Both characters are digits here; "24" gives 24 and fails against 23.
    const int value = 10 * (two[0] - '0') + (two[1] - '0');
    if (value > highest) return std::nullopt;
    return two;
}

}  // namespace dorvane
