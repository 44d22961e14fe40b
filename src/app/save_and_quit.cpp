// The end of the run: every setting written, then the event loop told to end.
#include <string>

#include "app/tform1.h"
#include "settings/setting_names.h"

namespace dorvane {

// Each run writes the whole set; a second run (both session messages, or a close
// while a warning box of the first is open) writes it again and ends the loop again.
void TForm1::SaveAndQuit() {
    Write(kAlarme, AlarmArmed() == 1 ? kActivee : kDesactivee);
    Write(kDemarrage, Actifaudmarrage1.tag() == 1 ? kAutomatique : kManuel);
    Write(kPosition, Memposition.tag() == 1 ? kLibre : kAutomatique);
    Write(kHaut, std::to_string(Form.bounds().y));
    Write(kGauche, std::to_string(Form.bounds().x));
    Write(kBoucle, CheckBox1.checked() ? kActivee : kDesactivee);
    Write(kSon, SoundPath());
    Write(kHeure, ComboBox1.text());
    Write(kMinutes, ComboBox2.text());
    WriteThemeWord();
    Write(kBouton, BoutMask.checked() ? kMasque : kAffiche);
    ports_.process.terminate();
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
