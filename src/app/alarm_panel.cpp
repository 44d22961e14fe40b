// The alarm configuration panel: open it, Apply, Cancel, choose the sound.
#include <exception>

#include "alarm/box_digits.h"
#include "alarm/sound_files.h"
#include "app/tform1.h"

namespace dorvane {

namespace {

constexpr const char* kChooserTitle = "Sélection du fichier son à jouer pour l'alarme";
const FileFilter kSoundFilter{"Fichiers sons (Wave, Midi, Mp3)", "*.wav;*.mid;*.mp3"};

}  // namespace

// The panel's controls, in the order they are shown and hidden.
std::array<Control*, 11> TForm1::PanelControls() {
    return {&Image9,    &Label1,  &Label2,  &Label3,  &ComboBox1, &ComboBox2,
            &CheckBox1, &Button1, &Button2, &Image10, &Image12};
}

// The boxes show the alarm time in effect again, whatever was typed into them.
void TForm1::ShowAlarmTimeInBoxes() {
    ComboBox1.setText(AlarmHourText());
    ComboBox2.setText(AlarmMinuteText());
}

void TForm1::Changerdepeau1Click() {
    for (Control* c : PanelControls()) c->setVisible(true);
    // The preview is the panel's own sound: its first click is then not late by the load.
    try {
        ports_.alarmDevice.getReady();
    } catch (const std::exception&) {
        // The preview's open loads what it needs itself.
    }
}

void TForm1::Button1Click() {
    // Only a time from 00:00 to 23:59 is taken over; anything else is refused
    // and the boxes go back to the alarm time, so nothing else is ever saved.
    const auto hour = BoxTwoDigits(ComboBox1.text(), 23);
    const auto minute = BoxTwoDigits(ComboBox2.text(), 59);
    if (!hour || !minute) {
        ports_.desktop.beep(Beep::Default);
        ShowAlarmTimeInBoxes();
        return;
    }
    ComboBox1.setText(*hour);
    ComboBox2.setText(*minute);

    if (MediaPlayer1.Playing()) {
        MediaPlayer1.Stop();
        SetAlarmSounding(0);
    }
    SetAlarmDigits(DigitsOf(*hour, *minute));
    SetLastMinuteDigit(99);
    for (Control* c : PanelControls()) c->setVisible(false);
    SetAlarmSilenced(0);
}

// Cancel: the alarm time stays, and the boxes show it again, so that opening the panel
// again, and the save, find the time in effect and not what was typed and cancelled.
void TForm1::Button2Click() {
    if (MediaPlayer1.Playing()) {
        MediaPlayer1.Stop();
        SetAlarmSounding(0);
    }
    ShowAlarmTimeInBoxes();
    for (Control* c : PanelControls()) c->setVisible(false);
}

void TForm1::Image12Click() {
    const std::string initialDir = SoundPath().empty() ? DataDir() : DirectoryPart(SoundPath());
    const auto chosen = ports_.dialogs.chooseFile(kChooserTitle, kSoundFilter, initialDir);
    if (!chosen) return;
    SetSoundPath(*chosen);
    SetAlarmSounding(0);
}

}  // namespace dorvane
