// FormCreate: the start-up. Reads every setting, applies it to the controls,
// places the window, creates AlphaForm and draws the first face.
#include <algorithm>
#include <exception>
#include <string>

#include "alarm/box_digits.h"
#include "app/corner_placement.h"
#include "app/present_layered.h"
#include "app/tform1.h"
#include "desktop/donation.h"
#include "settings/first_values.h"
#include "settings/setting_names.h"
#include "settings/settings_store.h"

namespace dorvane {

namespace {

// Window places are 16-bit numbers on the desktops the clock runs on; a stored place beyond
// that could not be shown and would overflow the arithmetic of place plus size.
int ClampPlace(int value) {
    return std::clamp(value, -32768, 32767);
}

}  // namespace

void TForm1::FormCreate() {
    RunShowingErrors([this] { FormCreateSteps(); });
    created_ = true;
    // What start-up applied is what is on disk, as far as the user is concerned: the next
    // save comes with the first change, or at the end.
    save_.Begin();
    RunShowingErrors([this] { pictureBoxes_.flush(); });
}

void TForm1::FormCreateSteps() {
    // 1. Every setting, the launch counter first, with one reading of the key; a first start
    // finds no key and reads the first values. A value that cannot be read reads as the
    // empty text. What is to be written, and any warning, wait until the clock is up.
    const SettingsReading reading =
        save_.ReadAtStart({kDecalage, kAlarme, kDemarrage, kPosition, kHaut, kGauche, kBoucle, kSon,
                           kHeure, kMinutes, kCouleur, kBouton});
    const auto value = [&reading](const char* name) {
        for (const auto& [n, text] : reading.values)
            if (n == name) return text;
        return std::string();
    };
    // A counter that is no integer counts as 0.
    int counter = 0;
    if (!ParseStoredInt(value(kDecalage), counter)) counter = 0;
    const std::string alarme = value(kAlarme);
    const std::string demarrage = value(kDemarrage);
    const std::string position = value(kPosition);
    const std::string haut = value(kHaut);
    const std::string gauche = value(kGauche);
    const std::string boucle = value(kBoucle);
    const std::string son = value(kSon);
    const std::string heure = value(kHeure);
    const std::string minutes = value(kMinutes);
    const std::string couleur = value(kCouleur);
    const std::string bouton = value(kBouton);

    // 2. Corner placement.
    if (position == kAutomatique) PlaceInCorner();

    // 3. The donation reminder.
    const DonationDecision donation = DonationStep(counter);
    if (donation.showPanel) donation_.Ask();
    for (int next : donation.writes) save_.StoreCounter(next);

    // 4. The provisional sound; the chooser starts in the folder of the program's own
    // sounds (Image12Click).
    SetSoundPath(DataDir() + kBundledAlarm);

    // 5. The colon animates for the whole run.
    Points.setAnimate(true);

    // 6. The stored colour theme.
    themes_.ApplyStartup(couleur);

    // 7. The alarm switch.
    if (alarme == kActivee) {
        Image2.setHint("Alarm activated");
        LedOn.setVisible(true);
        SetAlarmArmed(1);
    } else {
        Image2.setHint("Alarm deactivated");
    }

    // 8. Launch at startup, shown by the item's picture.
    if (demarrage == kAutomatique) {
        Actifaudmarrage1.setPicture(uiAssets_.launchOn);
        Actifaudmarrage1.setTag(1);
    } else {
        Actifaudmarrage1.setPicture(uiAssets_.launchOff);
        Actifaudmarrage1.setCaption("Launch at startup");
    }

    // 9. The remembered place; a value that is no integer keeps that edge where it is.
    if (position == kLibre) {
        Memposition.setChecked(true);
        Memposition.setTag(1);
        Rect r = Form.bounds();
        int place = 0;
        if (ParseStoredInt(haut, place)) r.y = ClampPlace(place);
        if (ParseStoredInt(gauche, place)) r.x = ClampPlace(place);
        Form.setBounds(r);
    }

    // 10. The loop box; checking it runs CheckBox1Click as a click would.
    if (boucle == kActivee) CheckBox1.setChecked(true);

    // 11. and 12. The sound and the alarm time, each box read as Apply reads it: one digit
    // is padded ("7" -> "07"); a text that is no number in range leaves the box at its
    // laid-out text.
    SetSoundPath(son);
    if (const auto hour = BoxTwoDigits(heure, 23)) ComboBox1.setText(*hour);
    if (const auto minute = BoxTwoDigits(minutes, 59)) ComboBox2.setText(*minute);
    SetAlarmDigits(DigitsOf(ComboBox1.text(), ComboBox2.text()));

    // 13. The first tick composes the whole face.
    SetLastMinuteDigit(99);

    // 14. The face background gives the window its size.
    if (const Prepared background = glyphs_.PrepareInto(Sources(), "", "fondpng", face);
        background) {
        Rect r = Form.bounds();
        // The window's size in the clock's units, whatever scale the face is composed at.
        Form.setBounds({r.x, r.y, face.width / faceAssets_.scale, face.height / faceAssets_.scale});
    } else {
        pictureBoxes_.add(background.error);
    }

    // A remembered place that no screen shows any more falls back to the corner.
    if (position == kLibre &&
        WhollyOffScreen(Form.bounds(), ports_.desktop.screens(), ports_.desktop.pixelRatio())) {
        PlaceInCorner();
    }

    // 15. and 16. AlphaForm over the same rectangle, showing the face.
    ports_.alphaForm.create(Form.bounds());
    ports_.alphaForm.setMouseDownHandler(
        [this](MouseButton b) { RunGuarded([this, b] { FormMouseDown(b); }); });
    ports_.alphaForm.setBlendChangedHandler(
        [this] { RunShowingErrors([this] { PresentLayered(ports_.alphaForm, shownPicture_); }); });
    ports_.alphaForm.show();
    ShowOnAlphaForm(face);

    // 17. The first face for the current time.
    ClockTick();

    // 18. The hand cursor on the nine clickable controls.
    for (Control* c : std::initializer_list<Control*>{&Image1, &Image2, &Image10, &Image12,
                                                      &Image17, &DonNon, &DonOui, &DonOk, &Buzz}) {
        c->setCursor(CursorShape::Hand);
    }

    // 20. The taskbar button.
    if (bouton == kMasque) {
        ports_.desktop.setTaskbarButtonVisible(false);
    } else {
        BoutMask.setChecked(false);
    }
}

void TForm1::PlaceInCorner() {
    const auto corner =
        CornerPlacement(ports_.desktop.primaryScreen(), ports_.desktop.primaryWorkArea(),
                        ports_.desktop.pixelRatio());
    if (!corner) return;
    const Rect r = Form.bounds();
    Form.setBounds({corner->x, corner->y, r.w, r.h});
    cornerPlaced_ = *corner;
}

// A panel that starts after the clock (a session that starts its programs in any order),
// moves or goes away does not leave the clock under it or floating: while the clock stands
// where the corner placement put it, it keeps to the corner. Once it has been moved, by a
// drag or by the window manager, it stays where it was put.
void TForm1::WorkAreaChanged() {
    if (!cornerPlaced_ || drag_.Dragging() || !Created()) return;
    const Rect r = Form.bounds();
    if (r.x != cornerPlaced_->x || r.y != cornerPlaced_->y) {
        cornerPlaced_.reset();
        return;
    }
    PlaceInCorner();
    ClockMovedByDesktop(*cornerPlaced_);  // the face window follows the main window
}

}  // namespace dorvane
