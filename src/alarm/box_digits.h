// What Apply takes over from a time box: the text as two digits ("07"), a
// one-digit entry padded ("7" -> "07"), or nothing when it is not a number
// from 00 to the box's highest value.
#pragma once

#include <optional>
#include <string>

namespace dorvane {

std::optional<std::string> BoxTwoDigits(const std::string& text, int highest);

}  // namespace dorvane
