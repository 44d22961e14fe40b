// The four digits of a time as the face shows it, "hh:mm": hour tens, hour units,
// minute tens, minute units, each a text of one character.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace dorvane {

using ClockDigits = std::array<std::string, 4>;

// The digits of an hour and a minute written with two characters each ("07", "30").
// A shorter text gives empty digits, which draw nothing and match no minute.
inline ClockDigits DigitsOf(std::string_view hours, std::string_view minutes) {
    const auto at = [](std::string_view text, std::size_t i) {
        return i < text.size() ? std::string(1, text[i]) : std::string();
    };
    return {at(hours, 0), at(hours, 1), at(minutes, 0), at(minutes, 1)};
}

// The digits of a time written "hhmm".
inline ClockDigits DigitsOf(std::string_view hhmm) {
    return DigitsOf(hhmm.substr(0, 2), hhmm.size() > 2 ? hhmm.substr(2) : std::string_view());
}

}  // namespace dorvane
