// The settings of a first start. When the settings key does not exist, start-up
// creates it with these values, so that every later start finds a complete set.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ports/settings_key.h"

namespace dorvane {

// The program's own alarm sound, in its data folder: the first start's "Son", the provisional
// sound of every start, and the alarm's last sound before the beeps.
inline constexpr const char* kBundledAlarm = "alarm.mp3";

// Name and text of every value, in the order they are written; "Son" is kBundledAlarm in
// dataDir (ending in a separator).
std::vector<std::pair<std::string, std::string>> FirstValues(const std::string& dataDir);

// Creates the key with the first values (one write) when it does not exist. A key that
// cannot be created is left missing: reads then give the empty text. False only when the
// key was made but its first values could not be stored.
bool EnsureSettingsKey(SettingsKey& key, const std::string& dataDir);

}  // namespace dorvane
