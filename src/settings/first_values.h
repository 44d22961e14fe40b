// The settings of a first start. When the settings key does not exist, the start-up runs
// from these values and the clock stores them once it is up (save/settings_save.h), so
// that every later start finds a complete set.
#pragma once

#include <string>
#include <utility>
#include <vector>


namespace dorvane {

// The program's own alarm sound, in its data folder: the first start's "Son", the provisional
// sound of every start, and the alarm's last sound before the beeps.
inline constexpr const char* kBundledAlarm = "alarm.mp3";

// Name and text of every value, in the order they are written; "Son" is kBundledAlarm in
// dataDir (ending in a separator).
std::vector<std::pair<std::string, std::string>> FirstValues(const std::string& dataDir);

}  // namespace dorvane
