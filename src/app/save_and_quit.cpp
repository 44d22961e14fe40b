// The end of the run: every setting written in one write (SettingsSave, save/settings_save.h),
// then the event loop told to end. Every orderly end of the program comes here through
// app/session.cpp. And what the save writes: the values as the controls hold them.
#include <string>

#include "app/tform1.h"
#include "settings/setting_names.h"

namespace dorvane {

// Each run writes the whole set in one write; a second run (both session messages) writes
// it again and ends the loop again. A failed write is logged and never holds up the end.
void TForm1::SaveAndQuit() {
    save_.SaveAtEnd();
    ports_.process.terminate();
}

// The values in the order the save writes them; "Couleur" only when a theme is checked.
SettingValues TForm1::SavedValues() const {
    SettingValues values = {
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
