// What the clock tells of settings lines it could not read.
#pragma once

#include <string>
#include <vector>

namespace dorvane {

// "Line 3 of the settings file could not be read. …" for the numbers given (the first five,
// then how many in all); the empty text for none.
std::string UnreadableLinesText(const std::vector<int>& lines);

}  // namespace dorvane
