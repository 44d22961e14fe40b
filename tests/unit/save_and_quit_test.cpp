// The save at the end of the run: what is written, in which order, and the
// three ways that lead to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "support/form_fixture.h"

namespace dorvane::testing {
namespace {

using Writes = std::vector<std::pair<std::string, std::string>>;

// The protected start() empties the logs of writes, boxes and beeps once the clock is up, so the
// counts in the tests below begin at the first action after start-up. The stored values themselves
// are kept.
class SaveAndQuitTest : public FormFixture {
  protected:
    // Starts the clock and runs its first tick, then forgets what start-up wrote.
    void start() {
        // The qualified name matters: a plain start() here would call itself without end.
        FormFixture::start();
        settings.writes.clear();
        dialogs.boxes.clear();
        desktop.beeps.clear();
    }
};

// Comparing the whole list checks names, values, order and number together, so a value written
// twice or out of place fails as surely as a missing one. The order is therefore part of what the
// code must keep.
TEST_F(SaveAndQuitTest, WritesTheElevenValuesInOrderThenEndsTheLoop) {
    start();
    form->Image2.onClick();  // arm
    form->Grenadine1.onClick();
    // The window moves to x 100 and y 200 and keeps its size, which gives "Gauche" 100 and "Haut"
    // 200 in the list below.
    form->Form.setBounds({100, 200, form->Form.bounds().w, form->Form.bounds().h});
    // The clicks above may already have written something, so the log is emptied again and the
    // batch count is taken just before the end. What follows then belongs to the close picture
    // alone.
    settings.writes.clear();
    const int batches = settings.batches;
    form->Image1.onClick();

    EXPECT_EQ(settings.batches, batches + 1) << "one write of the whole set";
    // Four values come from the steps above: "Alarme" from the arming click, "Couleur" from the
    // Grenadine click, "Haut" and "Gauche" from the move. The test does not touch the other seven.
    EXPECT_EQ(settings.writes, (Writes{{"Alarme", "Activée"},
                                       {"Démarrage", "Manuel"},
                                       {"Position", "Automatique"},
                                       {"Haut", "200"},
                                       {"Gauche", "100"},
                                       {"Boucle", "Désactivée"},
                                       {"Son", programPath("alarm.mp3")},
                                       {"Heure", "08"},
                                       {"Minutes", "00"},
                                       {"Couleur", "Grenadine"},
                                       {"Bouton", "Affiché"}}));
    EXPECT_EQ(process.terminates, 1);
}

// A round trip: what start-up reads must come out of the save unchanged. It covers negative
// coordinates (-50 and -7, a window partly off the top left of the desktop) and 23:59, the last
// minute of the day.
TEST_F(SaveAndQuitTest, EachValueTakesTheOtherWordOfItsPair) {
    settings["Alarme"] = "Activée";
    settings["Démarrage"] = "Automatique";
    settings["Position"] = "Libre";
    settings["Haut"] = "-50";
    settings["Gauche"] = "-7";
    settings["Boucle"] = "Activée";
    settings["Son"] = "";
    settings["Heure"] = "23";
    settings["Minutes"] = "59";
    settings["Couleur"] = "Anthracite";
    settings["Bouton"] = "Masqué";
    start();
    form->SaveAndQuit();
    EXPECT_EQ(settings.writes, (Writes{{"Alarme", "Activée"},
                                       {"Démarrage", "Automatique"},
                                       {"Position", "Libre"},
                                       {"Haut", "-50"},
                                       {"Gauche", "-7"},
                                       {"Boucle", "Activée"},
                                       {"Son", ""},
                                       {"Heure", "23"},
                                       {"Minutes", "59"},
                                       {"Couleur", "Anthracite"},
                                       {"Bouton", "Masqué"}}));
}

// Whatever the boxes hold, the saves write the alarm time in effect (05:30 here): an entry
// typed and cancelled, or one left half-typed in the open panel when the clock ends, is
// never saved, neither by the save of a change after a tick nor by the save at the end.
TEST_F(SaveAndQuitTest, TheAlarmTimeInEffectIsSavedNeverAnEntryNotApplied) {
    // The first four rows leave the panel with Cancel, the last two end the run while the entry
    // still stands in the boxes.
    const struct {
        const char* what;
        const char* hour;
        const char* minute;
        bool cancel;  // Cancel before the end; else the end comes with the panel open
    } cases[] = {
        {"one digit in the hour box, cancelled", "7", "30", true},
        {"one digit in the minute box, cancelled", "05", "3", true},
        {"a whole other time, cancelled", "06", "45", true},
        {"no time at all, cancelled", "ab", "", true},
        {"one digit in each box, panel open at the end", "7", "3", false},
        {"a whole other time, panel open at the end", "06", "45", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The settings fake outlives each form, so every row drops the old form first, then puts
        // back 05:30 and the time of day before a new start.
        form.reset();
        settings["Heure"] = "05";
        settings["Minutes"] = "30";
        at("12:00:00");
        start();
        form->Changerdepeau1.onClick();
        form->ComboBox1.setText(c.hour);
        form->ComboBox2.setText(c.minute);
        runFor(2);  // the ticks save what changed
        EXPECT_EQ(settings.text("Heure"), "05");
        EXPECT_EQ(settings.text("Minutes"), "30");
        if (c.cancel) {
            // Cancel also puts the time in effect back into both boxes, so the panel does not keep
            // "7" or "ab" for its next opening.
            form->Button2.onClick();
            EXPECT_EQ(form->ComboBox1.text(), "05");
            EXPECT_EQ(form->ComboBox2.text(), "30");
            runFor(1);
        }
        // Checked with the panel open as well as after Cancel: typing alone must not change the
        // digits of the alarm.
        EXPECT_EQ(form->AlarmDigits(), Digits("0530"));
        settings.writes.clear();
        form->Image1.onClick();
        EXPECT_EQ(settings.text("Heure"), "05");
        EXPECT_EQ(settings.text("Minutes"), "30");
        // Without this count the two checks above would also pass if the end wrote nothing, since
        // 05 and 30 are already stored.
        EXPECT_EQ(settings.writes.size(), 11u) << "the save at the end wrote the whole set";
    }
}

// The click turns "Libre" into "Automatique", but the save still takes top and left from the
// window. The option therefore must not be used to leave "Haut" and "Gauche" out of the set of
// eleven.
TEST_F(SaveAndQuitTest, RememberPositionOffStillWritesTheWindowsPlace) {
    settings["Position"] = "Libre";
    settings["Haut"] = "300";
    settings["Gauche"] = "400";
    start();
    form->Memposition.onClick();
    form->SaveAndQuit();
    EXPECT_EQ(settings.text("Position"), "Automatique");
    EXPECT_EQ(settings.text("Haut"), "300");
    EXPECT_EQ(settings.text("Gauche"), "400");
}

// The end is never held up by a box: a failed save is logged once and the loop ends.
TEST_F(SaveAndQuitTest, AFailedSaveAtTheEndIsLoggedOnceAndNeverWaits) {
    struct Case {
        const char* what;
        bool keyGone;
        std::set<std::string> refused;
    };
    // Two kinds of failure: with the key gone no value can be stored, with "Son" refused the other
    // values still can.
    const Case cases[] = {{"the key is gone", true, {}}, {"one value is refused", false, {"Son"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fakes are shared by both rows, so errors, ends and faults are put back before
        // start(). The fault is set only after start-up, so that only the save at the end meets
        // it.
        form.reset();
        process.errors.clear();
        process.terminates = 0;
        settings.keyExists = true;
        settings.failWrite.clear();
        start();
        settings.keyExists = !c.keyGone;
        settings.failWrite = c.refused;
        form->SaveAndQuit();
        EXPECT_TRUE(dialogs.boxes.empty());
        EXPECT_TRUE(dialogs.notices.empty());
        EXPECT_TRUE(desktop.beeps.empty());
        // A missing key stores nothing; a refused value costs only itself.
        const std::vector<std::string> written = settings.writtenNames();
        EXPECT_EQ(std::count(written.begin(), written.end(), "Son"), 0);
        // With "Son" refused, 11 - 1 = 10 values are stored: the save goes on past the refused one
        // instead of stopping there.
        EXPECT_EQ(written.size(), c.keyGone ? 0u : 10u);
        // One entry for the whole save, even when the missing key makes all eleven values fail.
        EXPECT_EQ(process.errors.size(), 1u);
        EXPECT_EQ(process.terminates, 1);
    }
}

// The question alone already saves and ends the loop, without waiting for the EndSession message
// that may follow it.
TEST_F(SaveAndQuitTest, TheSessionQuestionIsAnsweredYesAfterSaving) {
    start();
    form->Image2.onClick();
    EXPECT_TRUE(form->QueryEndSession());
    EXPECT_EQ(settings.text("Alarme"), "Activée");
    EXPECT_EQ(process.terminates, 1);
}

// EndSession(false) is a session end that was called off: the clock must go on as if nothing had
// happened. The same form then gets the real end and writes its eleven values.
TEST_F(SaveAndQuitTest, TheSessionsEndSavesOnlyWhenItReallyEnds) {
    start();
    form->EndSession(false);
    EXPECT_TRUE(settings.writes.empty());
    EXPECT_EQ(process.terminates, 0);
    form->EndSession(true);
    EXPECT_EQ(settings.writes.size(), 11u);
    EXPECT_EQ(process.terminates, 1);
}

// The form keeps no memory of an earlier save: each message writes the full set and asks for the
// end again, so 2 x 11 = 22 writes and two ends. Saving only once is the session's part, tested in
// session_test.cpp.
TEST_F(SaveAndQuitTest, BothSessionMessagesWriteTheSameSetTwice) {
    start();
    form->QueryEndSession();
    // A copy, because settings.writes grows with the second message. The second set starts at
    // index 11.
    const Writes first = settings.writes;
    form->EndSession(true);
    ASSERT_EQ(settings.writes.size(), 22u);
    EXPECT_EQ(Writes(settings.writes.begin() + 11, settings.writes.end()), first);
    EXPECT_EQ(process.terminates, 2);
}

TEST_F(SaveAndQuitTest, TheSessionsEndWhileTheChooserIsOpenSavesWhatTheUserDid) {
    start();
    form->Image2.onClick();  // arm
    settings.writes.clear();
    // The callback runs inside the click on Image12, while the chooser is open. The fake end only
    // counts, so the click handler still runs on afterwards and must not save again.
    dialogs.whileChooserOpen = [&] { form->EndSession(true); };
    form->Image12.onClick();
    EXPECT_EQ(settings.text("Alarme"), "Activée");
    EXPECT_EQ(settings.writes.size(), 11u) << "the end's save, and no save of a change after it";
    EXPECT_EQ(process.terminates, 1);
}

// construct() makes the form without running its start-up, so the form does not yet hold the
// user's settings. A save now would replace the stored values with those of an unfinished form;
// the end is still asked for.
TEST_F(SaveAndQuitTest, AnEndBeforeStartUpHasReturnedWritesNothing) {
    settings["Alarme"] = "Activée";
    settings.store("Heure", StoredValue::Status::OtherType);
    construct();  // the session ends while start-up has not yet returned
    form->SaveAndQuit();
    EXPECT_TRUE(settings.writes.empty());
    EXPECT_EQ(settings.text("Alarme"), "Activée");
    EXPECT_EQ(process.terminates, 1);
}

// FormDestroy empties the face while the form object lives on, so the members can still be read
// here.
TEST_F(SaveAndQuitTest, FormDestroyReleasesTheFace) {
    start();
    form->FormDestroy();
    EXPECT_TRUE(form->face.empty());
    EXPECT_TRUE(form->face.pixels.empty());
}

}  // namespace
}  // namespace dorvane::testing
