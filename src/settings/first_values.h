// The settings of a first start. When the settings key does not exist, start-up
// creates it with these values, so that every later start finds a complete set.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/settings_key.h"

namespace dorvane {

// Name and text of every value, in the order they are written; "Son" is the program's own
// "alarm.mp3" in dataDir (ending in a separator).
std::vector<std::pair<std::string, std::string>> FirstValues(const std::string& dataDir);

// Creates the key with the first values when it does not exist. A key that cannot be
// created is left missing: reads then give the empty text and each write warns.
void EnsureSettingsKey(SettingsKey& key, Desktop& desktop, Dialogs& dialogs,
                       const std::string& dataDir);

}  // namespace dorvane
