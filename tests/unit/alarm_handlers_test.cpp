// The alarm's user handlers as the desktop fires them: the panel, the sound
// chooser, the preview and the loop box, the switch sound, and the errors
// that end a handler and show the standard error box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unit/alarm_fixture.h"

namespace dorvane::testing {
namespace {

class AlarmHandlersTest : public AlarmFixture {
  protected:
    // Records the names of the controls whose visibility changes, in order.
    void watchVisibility() {
        for (Control* c : form->VisualControls()) {
            watches.push_back(c->addObserver([this](Control& control, Property p) {
                if (p == Property::Visible) {
                    visibilityChanges.push_back(control.name() + (control.visible() ? "+" : "-"));
                }
            }));
        }
    }
    std::vector<std::string> visibilityChanges;
    std::vector<Subscription> watches;
};

std::vector<std::string> Panel(const char* sign) {
    std::vector<std::string> names = {"Image9",    "Label1",    "Label2",    "Label3",
                                      "ComboBox1", "ComboBox2", "CheckBox1", "Button1",
                                      "Button2",   "Image10",   "Image12"};
    for (auto& n : names) n += sign;
    return names;
}

TEST_F(AlarmHandlersTest, ThePanelShowsAndHidesItsElevenControlsInOrder) {
    start("12:00:00", "07:30", programFile("wake.wav"));
    watchVisibility();
    form->Changerdepeau1.onClick();
    EXPECT_EQ(visibilityChanges, Panel("+"));
    visibilityChanges.clear();
    form->Changerdepeau1.onClick();  // shown again: nothing changes
    EXPECT_TRUE(visibilityChanges.empty());
    form->Button1.onClick();
    EXPECT_EQ(visibilityChanges, Panel("-"));
    visibilityChanges.clear();
    form->Changerdepeau1.onClick();
    visibilityChanges.clear();
    form->Button2.onClick();
    EXPECT_EQ(visibilityChanges, Panel("-"));
}

// Cancel keeps the alarm time and puts the boxes back to it: the time typed and cancelled
// is neither shown again nor saved. The sound chosen meanwhile stays.
TEST_F(AlarmHandlersTest, CancelPutsTheBoxesBackToTheAlarmTimeAndKeepsTheChosenSound) {
    start("12:00:00", "07:30", programFile("wake.wav"));
    form->Changerdepeau1.onClick();
    form->ComboBox1.setText("06");
    form->ComboBox2.setText("45");
    dialogs.chooserAnswer = programFile("other.wav");
    form->Image12.onClick();
    form->Button2.onClick();
    EXPECT_EQ(form->AlarmDigits(), Digits("0730"));
    EXPECT_EQ(form->SoundPath(), programPath("other.wav"));
    EXPECT_EQ(form->ComboBox1.text(), "07");
    EXPECT_EQ(form->ComboBox2.text(), "30");
    form->Changerdepeau1.onClick();
    EXPECT_EQ(form->ComboBox1.text(), "07");
    EXPECT_EQ(form->ComboBox2.text(), "30");
    form->SaveAndQuit();
    EXPECT_EQ(settings.text("Heure"), "07");
    EXPECT_EQ(settings.text("Minutes"), "30");
    EXPECT_EQ(settings.text("Son"), programPath("other.wav"));
}

TEST_F(AlarmHandlersTest, TheChooserStartsInTheSoundsFolderOrTheProgramsFolder) {
    start("12:00:00", "07:30", "/home/u/Music/wake.mp3");
    form->Image12.onClick();  // cancelled
    form->SetSoundPath("");
    dialogs.chooserAnswer = "/home/u/Other/bell.wav";
    form->Image12.onClick();
    ASSERT_EQ(dialogs.chooserCalls.size(), 2u);
    for (const auto& call : dialogs.chooserCalls) {
        EXPECT_EQ(call.title, "Sélection du fichier son à jouer pour l'alarme");
        EXPECT_EQ(call.filter.description, "Fichiers sons (Wave, Midi, Mp3)");
        EXPECT_EQ(call.filter.patterns, "*.wav;*.mid;*.mp3");
    }
    EXPECT_EQ(dialogs.chooserCalls[0].initialDir, "/home/u/Music/");
    EXPECT_EQ(dialogs.chooserCalls[1].initialDir, programFolder());
    EXPECT_EQ(form->SoundPath(), "/home/u/Other/bell.wav");
}

TEST_F(AlarmHandlersTest, ACancelledChooserChangesNothing) {
    const std::string sound = programFile("wake.wav");
    start("12:00:00", "07:30", sound);
    form->Image10.onClick();
    ASSERT_EQ(form->AlarmSounding(), 1);
    form->Image12.onClick();
    EXPECT_EQ(form->SoundPath(), sound);
    EXPECT_EQ(form->AlarmSounding(), 1);
}

TEST_F(AlarmHandlersTest, APreviewWithoutLoopPlaysOnceAndWithLoopUntilClickedAgain) {
    const std::string sound = programFile("wake.wav");
    alarmDevice.lengths[sound] = 3000;
    start("12:00:00", "07:30", sound);
    form->Image10.onClick();
    until("12:00:10");
    EXPECT_EQ(form->AlarmSounding(), 0);
    EXPECT_EQ(alarmDevice.plays, 1);
    form->Image10.onClick();  // plays it again from the start
    EXPECT_EQ(alarmDevice.opens.size(), 2u);
    EXPECT_TRUE(alarmDevice.playing);

    form->CheckBox1.setChecked(true);
    until("12:00:40");
    EXPECT_TRUE(alarmDevice.playing);
    EXPECT_EQ(form->AlarmSounding(), 1);
    EXPECT_GE(alarmDevice.rewinds, 9);
    form->Image10.onClick();
    EXPECT_FALSE(alarmDevice.playing);
    EXPECT_EQ(form->AlarmSounding(), 0);
    until("12:00:50");
    EXPECT_FALSE(alarmDevice.playing);  // the stop's notice did not loop
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(AlarmHandlersTest, ClearingTheLoopBoxLetsTheCurrentPassFinish) {
    const std::string sound = programFile("wake.wav");
    alarmDevice.lengths[sound] = 5000;
    start("12:00:00", "07:30", sound, true, true);
    form->Image10.onClick();
    until("12:00:07");  // looping: one replay so far
    ASSERT_EQ(alarmDevice.rewinds, 1);
    form->CheckBox1.setChecked(false);
    until("12:00:20");
    EXPECT_EQ(alarmDevice.rewinds, 1);
    EXPECT_FALSE(alarmDevice.playing);
    EXPECT_EQ(form->AlarmSounding(), 0);
}

TEST_F(AlarmHandlersTest, TheSwitchSoundPlaysFromTheStartAtEveryClick) {
    const std::string bip = programFile("bip.mp3");
    start("12:00:00", "07:30", programFile("wake.wav"), false);
    form->Image2.onClick();
    clickDevice.positionMs = clickDevice.lengthMs;  // it ran out
    form->Image2.onClick();
    const std::vector<std::string> expected = {"open " + bip, "play notify", "close", "open " + bip,
                                               "play notify"};
    EXPECT_EQ(clickDevice.log, expected);
    EXPECT_EQ(form->AlarmArmed(), 0);
}

TEST_F(AlarmHandlersTest, WithoutASwitchSoundTheSwitchStillWorks) {
    start("12:00:00", "07:30", programFile("wake.wav"), false);
    form->Image2.onClick();
    EXPECT_EQ(form->AlarmArmed(), 1);
    EXPECT_TRUE(clickDevice.log.empty());
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(AlarmHandlersTest, DisarmingDuringAPreviewLetsThePreviewPlay) {
    start("12:00:00", "07:30", programFile("wake.wav"));
    form->Image10.onClick();
    form->Image2.onClick();
    EXPECT_EQ(form->AlarmArmed(), 0);
    EXPECT_EQ(form->AlarmSounding(), 0);
    EXPECT_TRUE(alarmDevice.playing);
}

// Errors leave the handler at once and show in the standard error box.
TEST_F(AlarmHandlersTest, PlayerErrorsEndTheHandlerAndShowInTheErrorBox) {
    const std::string bad = programFile("bad.xyz");
    alarmDevice.openErrors[bad] = "Could not determine type of stream.";
    start("12:00:00", "07:30", bad);

    form->Image10.onClick();  // preview of a file that cannot be opened
    EXPECT_EQ(form->AlarmSounding(), 0);

    form->SetAlarmSounding(1);  // as after a silent alarm
    form->Image10.onClick();    // preview stop without a device
    EXPECT_EQ(form->AlarmSounding(), 1);

    form->Buzz.setVisible(true);
    form->Buzz.setAnimate(true);
    form->Buzz.onClick();  // indicator click without a device
    EXPECT_FALSE(form->Buzz.visible());
    EXPECT_FALSE(form->Buzz.animate());
    EXPECT_EQ(form->AlarmSilenced(), 1);
    EXPECT_EQ(form->AlarmSounding(), 1);

    alarmDevice.notice(NotifyReason::Successful);  // a notice without a device

    const std::vector<ShownBox> expected = {
        {"Dorvane", "Could not determine type of stream.", BoxIcon::Error},
        {"Dorvane", "No MCI device open.", BoxIcon::Error},
        {"Dorvane", "No MCI device open.", BoxIcon::Error},
        {"Dorvane", "No MCI device open.", BoxIcon::Error},
    };
    EXPECT_EQ(dialogs.boxes, expected);
}

// The alarm step contains every failure: a player that fails in the middle of
// the checks never stops the tick.
TEST_F(AlarmHandlersTest, NoPlayerFailureLeavesTheTick) {
    alarmDevice.openErrorForAll = "Resource not found.";
    start("07:29:59", "07:30", programFile("wake.wav"));
    EXPECT_NO_THROW(form->AlarmStep(Digits("0730")));
    EXPECT_NO_THROW(form->AlarmStep(Digits("0731")));
    form->R1.setCaption("x");  // digits that are no time match nothing and fail nothing
    EXPECT_NO_THROW(form->AlarmStep(Digits("0730")));
    EXPECT_TRUE(dialogs.boxes.empty());
}

}  // namespace
}  // namespace dorvane::testing
