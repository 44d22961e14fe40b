// The settings on disk while the clock runs: what a save writes, the save of each change,
// and the one notice of what went wrong.
#include <exception>
#include <string>
#include <utility>

#include "app/tform1.h"
#include "settings/first_values.h"
#include "settings/setting_names.h"
#include "settings/settings_store.h"

namespace dorvane {

// The values in the order the save writes them; "Couleur" only when a theme is checked.
std::vector<std::pair<std::string, std::string>> TForm1::SavedValues() const {
    std::vector<std::pair<std::string, std::string>> values = {
        {kAlarme, AlarmArmed() == 1 ? kActivee : kDesactivee},
        {kDemarrage, Actifaudmarrage1.tag() == 1 ? kAutomatique : kManuel},
        {kPosition, Memposition.tag() == 1 ? kLibre : kAutomatique},
        {kHaut, std::to_string(Form.bounds().y)},
        {kGauche, std::to_string(Form.bounds().x)},
        {kBoucle, CheckBox1.checked() ? kActivee : kDesactivee},
        {kSon, SoundPath()},
        {kHeure, ComboBox1.text()},
        {kMinutes, ComboBox2.text()},
    };
    if (std::string word = CheckedThemeWord(); !word.empty()) values.emplace_back(kCouleur, word);
    values.emplace_back(kBouton, BoutMask.checked() ? kMasque : kAffiche);
    return values;
}

// One write of the whole set. A counter that could not be read at start-up is written
// with the first start's value along with it, so the broken text does not stay.
bool TForm1::StoreSettings() {
    auto values = SavedValues();
    lastSaved_ = values;
    if (rewriteCounter_) {
        for (const auto& [name, text] : FirstValues(DataDir()))
            if (name == kDecalage) values.emplace_back(name, text);
    }
    const bool stored = WriteSettings(ports_.settings, values);
    if (stored) rewriteCounter_ = false;
    return stored;
}

void TForm1::SaveSettings() {
    if (!created_) return;
    if (!StoreSettings()) {
        ports_.process.logError("the settings could not be saved to the settings file");
    }
}

bool TForm1::SettingsChanged() const {
    return created_ && !ended_ && SavedValues() != lastSaved_;
}

void TForm1::SaveChanges() {
    if (!SettingsChanged()) return;
    if (StoreSettings()) {
        saveFailureShown_ = false;
        return;
    }
    ports_.process.logError("a changed setting could not be saved to the settings file");
    if (saveFailureShown_) return;
    saveFailureShown_ = true;
    ports_.desktop.beep(Beep::Default);
    ports_.dialogs.notice(kWarningCaption, kWriteWarning, BoxIcon::Warning);
}

// Once the clock is up: at most one warning, that does not wait, for everything the
// start-up could not read or write.
void TForm1::TellStartupProblems() {
    if (!startupReadFailed_ && !startupWriteFailed_) return;
    ports_.process.logError(startupReadFailed_
                                ? "some settings could not be read; they start from their "
                                  "first values"
                                : "the settings file could not be written at start-up");
    ports_.desktop.beep(Beep::Default);
    ports_.dialogs.notice(kWarningCaption, startupReadFailed_ ? kReadWarning : kWriteWarning,
                          BoxIcon::Warning);
}

}  // namespace dorvane
