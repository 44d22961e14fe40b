// The end of the run: every setting written in one write, then the event loop told to end.
// Every orderly end of the program comes here through app/session.cpp; the write itself is
// WriteSettings (settings/settings_store.cpp) over the desktop's settings key.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/tform1.h"
#include "settings/first_values.h"
#include "settings/setting_names.h"
#include "settings/settings_store.h"

namespace dorvane {

// Each run writes the whole set in one write; a second run (both session messages) writes
// it again and ends the loop again. A failed write is logged and never holds up the end.
// Before start-up has returned nothing is written: the controls would hold a state only
// half applied, and the user has changed nothing yet.
void TForm1::SaveAndQuit() {
    SaveSettings();
    ended_ = true;
    ports_.process.terminate();
}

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
        // The alarm time in effect, which the boxes show whenever the panel is closed;
        // while it is open they may hold a half-typed entry, which is never saved.
        {kHeure, AlarmHourText()},
        {kMinutes, AlarmMinuteText()},
    };
    if (std::string word = themes_.CheckedWord(); !word.empty())
        values.emplace_back(kCouleur, word);
    values.emplace_back(kBouton, BoutMask.checked() ? kMasque : kAffiche);
    return values;
}

// One write of the whole set; a value the key cannot hold costs only itself. A counter
// that could not be read at start-up is written with the first start's value along with
// it, so the broken text does not stay.
SettingsWriting TForm1::StoreSettings() {
    auto values = SavedValues();
    lastSaved_ = values;
    if (rewriteCounter_) {
        for (const auto& [name, text] : FirstValues(DataDir()))
            if (name == kDecalage) values.emplace_back(name, text);
    }
    SettingsWriting written = WriteSettings(ports_.settings, values);
    if (std::find(written.failed.begin(), written.failed.end(), kDecalage) == written.failed.end())
        rewriteCounter_ = false;
    return written;
}

void TForm1::SaveSettings() {
    if (!created_) return;
    if (const SettingsWriting written = StoreSettings(); !written) {
        ports_.process.logError("these settings could not be saved to the settings file: " +
                                written.failedList());
    }
}

void TForm1::Image1Click() {
    SaveAndQuit();
}

bool TForm1::QueryEndSession() {
    SaveAndQuit();
    return true;
}

void TForm1::EndSession(bool ending) {
    if (ending) SaveAndQuit();
}

void TForm1::FormDestroy() {
    ports_.alphaForm.setMovedHandler({});
    ports_.mainWindow.setMovedHandler({});
    face = Bitmap{};
}

}  // namespace dorvane
