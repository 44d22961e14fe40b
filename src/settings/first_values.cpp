/*
 * Builds a fresh list of name and text pairs on each call, numbers included as text; only the
 * sound's path depends on the argument.
 */
#include "settings/first_values.h"

#include "settings/setting_names.h"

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

}  // namespace dorvane
