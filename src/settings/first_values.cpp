#include "settings/first_values.h"

#include <exception>

#include "settings/setting_names.h"
#include "settings/settings_store.h"

namespace dorvane {

std::vector<std::pair<std::string, std::string>> FirstValues(const std::string& dataDir) {
    return {
        {kDecalage, "57"},      {kAlarme, kDesactivee},
        {kDemarrage, kManuel},  {kPosition, kAutomatique},
        {kHaut, "0"},           {kGauche, "0"},
        {kBoucle, kDesactivee}, {kSon, dataDir + kBundledAlarm},
        {kHeure, "08"},         {kMinutes, "00"},
        {kCouleur, "Marine"},   {kBouton, kAffiche},
    };
}

bool EnsureSettingsKey(SettingsKey& key, const std::string& dataDir) {
    bool exists = false;
    bool created = false;
    try {
        exists = key.open();
        key.close();
        if (!exists) created = key.create();
    } catch (const std::exception&) {
        key.close();
        return true;
    }
    if (!created) return true;
    return static_cast<bool>(WriteSettings(key, FirstValues(dataDir)));
}

}  // namespace dorvane
