// The alarm configuration panel: open it, Apply, Cancel, choose the sound.
#include "alarm/alarm_panel.h"

#include <exception>
#include <utility>

#include "alarm/box_digits.h"
#include "alarm/sound_files.h"

namespace dorvane {

namespace {

constexpr const char* kChooserTitle = "Sélection du fichier son à jouer pour l'alarme";
const FileFilter kSoundFilter{"Fichiers sons (Wave, Midi, Mp3)", "*.wav;*.mid;*.mp3"};

}  // namespace

AlarmPanel::AlarmPanel(AlarmPanelControls controls, Alarm& alarm, Needs needs)
    : c_(controls), alarm_(alarm), needs_(std::move(needs)) {}

void AlarmPanel::Close() {
    for (Control* c : c_.All()) c->setVisible(false);
}

// The boxes show the alarm time in effect again, whatever was typed into them.
void AlarmPanel::ShowAlarmTimeInBoxes() {
    AlarmControls& a = alarm_.controls();
    c_.ComboBox1.setText(a.AlarmHourText());
    c_.ComboBox2.setText(a.AlarmMinuteText());
}

void AlarmPanel::Open() {
    for (Control* c : c_.All()) c->setVisible(true);
    // The preview is the panel's own sound: its first click is then not late by the load.
    try {
        needs_.device.getReady();
    } catch (const std::exception&) {
        // The preview's open loads what it needs itself.
    }
}

void AlarmPanel::Apply() {
    AlarmControls& a = alarm_.controls();
    // Only a time from 00:00 to 23:59 is taken over; anything else is refused
    // and the boxes go back to the alarm time, so nothing else is ever saved.
    const auto hour = BoxTwoDigits(c_.ComboBox1.text(), 23);
    const auto minute = BoxTwoDigits(c_.ComboBox2.text(), 59);
    if (!hour || !minute) {
        needs_.desktop.beep(Beep::Default);
        ShowAlarmTimeInBoxes();
        return;
    }
    c_.ComboBox1.setText(*hour);
    c_.ComboBox2.setText(*minute);

    if (a.MediaPlayer1.Playing()) {
        a.MediaPlayer1.Stop();
        a.SetAlarmSounding(0);
    }
    a.SetAlarmDigits(DigitsOf(*hour, *minute));
    needs_.alarmTimeChanged();
    Close();
    a.SetAlarmSilenced(0);
}

// Cancel: the alarm time stays, and the boxes show it again, so that opening the panel
// again, and the save, find the time in effect and not what was typed and cancelled.
void AlarmPanel::Cancel() {
    AlarmControls& a = alarm_.controls();
    if (a.MediaPlayer1.Playing()) {
        a.MediaPlayer1.Stop();
        a.SetAlarmSounding(0);
    }
    ShowAlarmTimeInBoxes();
    Close();
}

void AlarmPanel::ChooseSound() {
    AlarmControls& a = alarm_.controls();
    const std::string initialDir =
        a.SoundPath().empty() ? needs_.process.dataFolder() : DirectoryPart(a.SoundPath());
    const auto chosen = needs_.dialogs.chooseFile(kChooserTitle, kSoundFilter, initialDir);
    if (!chosen) return;
    a.SetSoundPath(*chosen);
    a.SetAlarmSounding(0);
}

}  // namespace dorvane
