// The settings on disk while the clock runs: each change the user makes is written at once
// in one write of the whole set, nothing is written when nothing changed, and a value that
// cannot be stored is told of once while every other value is still stored. Then the save
// by itself (SettingsSave), over values the test sets: when a failure is told, the launch
// counter written anew, and what the start-up tells of.
#include "save/settings_save.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "settings/first_values.h"
#include "settings/settings_store.h"
#include "settings/unreadable_lines.h"
#include "support/fakes.h"
#include "support/form_fixture.h"

namespace dorvane::testing {
namespace {

class SettingsSaveTest : public FormFixture {
  protected:
    void SetUp() override {
        at("10:42:05");
        start();
        settings.writes.clear();
    }
};

TEST_F(SettingsSaveTest, EachChangeOfTheUserIsWrittenAtOnceInOneWrite) {
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* name;
        const char* stored;
    };
    const Case cases[] = {
        {"arming", [&] { form->Image2.onClick(); }, "Alarme", "Activée"},
        {"disarming", [&] { form->Image2.onClick(); }, "Alarme", "Désactivée"},
        {"a theme", [&] { form->Pomme1.onClick(); }, "Couleur", "Pomme"},
        {"remember position", [&] { form->Memposition.onClick(); }, "Position", "Libre"},
        {"the taskbar button", [&] { form->BoutMask.onClick(); }, "Bouton", "Masqué"},
        {"Apply",
         [&] {
             form->ComboBox1.setText("06");
             form->ComboBox2.setText("45");
             form->Button1.onClick();
         },
         "Minutes", "45"},
        {"the loop box",
         [&] {
             form->CheckBox1.setChecked(true);
             form->CheckBox1.onClick();
         },
         "Boucle", "Activée"},
        {"the end of a drag",
         [&] {
             desktop.cursor = {900, 650};
             desktop.leftDown = true;
             desktop.onProcessMessages = [&](int pass) {
                 if (pass == 1) desktop.cursor = {600, 300};
                 if (pass == 2) desktop.leftDown = false;
             };
             form->Form.onMouseDown(MouseButton::Left);
             desktop.onProcessMessages = nullptr;
         },
         "Gauche", "521"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int batches = settings.batches;
        c.change();
        EXPECT_EQ(settings.batches, batches + 1) << "one write, right after the event";
        EXPECT_EQ(settings.text(c.name), c.stored);
    }
    EXPECT_EQ(settings.text("Heure"), "06");
    EXPECT_EQ(settings.text("Haut"), "241");
    EXPECT_TRUE(dialogs.notices.empty());
}

TEST_F(SettingsSaveTest, NothingIsWrittenWhileNothingChangesAndAMoveIsWrittenByTheNextTick) {
    const int batches = settings.batches;
    runFor(5);
    form->Changerdepeau1.onClick();  // opens the panel: nothing stored changes
    EXPECT_EQ(settings.batches, batches);

    // A move that comes from the desktop, not from an event of the clock.
    const Rect r = form->Form.bounds();
    form->Form.setBounds({40, 50, r.w, r.h});
    EXPECT_EQ(settings.batches, batches);
    runFor(1);
    EXPECT_EQ(settings.batches, batches + 1);
    EXPECT_EQ(settings.text("Gauche"), "40");
    EXPECT_EQ(settings.text("Haut"), "50");
}

TEST_F(SettingsSaveTest, AFailingSaveWarnsOnceWithoutWaitingUntilASaveSucceedsAgain) {
    settings.failWrite = {"Alarme"};
    form->Image2.onClick();
    form->Pomme1.onClick();
    runFor(3);  // the same values are not tried again every second
    ASSERT_EQ(dialogs.notices.size(), 1u);
    EXPECT_EQ(dialogs.notices[0].text, kWriteWarning);
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(desktop.beeps, std::vector<Beep>{Beep::Default});
    EXPECT_EQ(process.errors.size(), 2u);
    EXPECT_EQ(settings.text("Couleur"), "Pomme") << "every other value is still stored";

    settings.failWrite.clear();
    form->Grenadine1.onClick();
    EXPECT_EQ(settings.text("Alarme"), "Activée") << "the whole set, earlier changes included";
    EXPECT_EQ(settings.text("Couleur"), "Grenadine");

    settings.failWrite = {"Alarme"};
    form->Image2.onClick();
    EXPECT_EQ(dialogs.notices.size(), 2u) << "a new failure after a success is told again";
}

// A desktop that defers the save gets one request per changing event and writes once.
TEST_F(SettingsSaveTest, ADeferredSaveWritesABurstOfChangesOnce) {
    int requests = 0;
    form->SaveChangesSoon = [&] { ++requests; };
    const int batches = settings.batches;
    form->Changerdepeau1.onClick();  // changes nothing stored
    EXPECT_EQ(requests, 0);
    form->Image2.onClick();
    form->Pomme1.onClick();
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(settings.batches, batches) << "nothing written inside the events";
    form->SaveChanges();
    form->SaveChanges();
    EXPECT_EQ(settings.batches, batches + 1);
    EXPECT_EQ(settings.text("Alarme"), "Activée");
    EXPECT_EQ(settings.text("Couleur"), "Pomme");
}

TEST_F(SettingsSaveTest, AfterTheEndNoChangeIsSaved) {
    form->SaveAndQuit();
    const int batches = settings.batches;
    form->Image2.onClick();
    runFor(2);
    EXPECT_EQ(settings.batches, batches);
}

TEST(SettingsBatch, ReadsWithOneOpeningAndWritesEveryValueTheKeyTakes) {
    FakeSettingsKey key;
    key["Alarme"] = "Activée";
    key.store("Heure", StoredValue::Status::OtherType);
    const SettingsReading reading = ReadSettings(key, {"Alarme", "Heure", "Son"});
    EXPECT_EQ(reading.values, (SettingValues{{"Alarme", "Activée"}, {"Heure", ""}, {"Son", ""}}));
    EXPECT_EQ(reading.failed, std::vector<std::string>{"Heure"});
    EXPECT_EQ(key.opens, 1);
    EXPECT_FALSE(key.isOpen());

    EXPECT_TRUE(WriteSettings(key, {{"Heure", "07"}, {"Minutes", "30"}}));
    EXPECT_EQ(key.batches, 1);
    key.failWrite = {"Minutes"};
    EXPECT_EQ(WriteSettings(key, {{"Heure", "08"}, {"Minutes", "00"}}).failed,
              std::vector<std::string>{"Minutes"});
    EXPECT_EQ(key.text("Heure"), "08");
    EXPECT_EQ(key.text("Minutes"), "30");
    key.keyExists = false;
    EXPECT_FALSE(WriteSettings(key, {{"Heure", "09"}}));
    EXPECT_FALSE(key.isOpen());
}

// --- the save by itself

class SettingsSaveByItself : public ::testing::Test {
  protected:
    FakeSettingsKey key;
    FakeProcess process;
    FakeDialogs dialogs;
    FakeDesktop desktop;
    SettingValues values = {{"Alarme", "Activée"},
                            {"Son", "/home/ana/réveil.wav"},
                            {"Couleur", "Pomme"},
                            {"Minutes", "00"}};
    SettingsSave save{{key, process, dialogs, desktop, [this] { return values; }}};

    // The names written since `from` (an index into key.writes).
    std::vector<std::string> writtenSince(std::size_t from) const {
        std::vector<std::string> names;
        for (std::size_t i = from; i < key.writes.size(); ++i) names.push_back(key.writes[i].first);
        return names;
    }
};

// A failure is told when it names a value not told of since that value was last stored;
// every failure is logged, and every other value is stored all the same.
TEST_F(SettingsSaveByItself, AFailureIsToldOnceUntilTheValueIsStoredAgain) {
    struct Step {
        const char* what;
        std::set<std::string> refused;
        bool told;
    };
    const Step steps[] = {
        {"the sound refused", {"Son"}, true},
        {"the sound refused again", {"Son"}, false},
        {"the theme refused too", {"Son", "Couleur"}, true},
        {"the sound stored, the theme refused again", {"Couleur"}, false},
        {"the sound refused after it was stored", {"Son"}, true},
        {"everything stored", {}, false},
        {"the sound refused once more", {"Son"}, true},
    };
    save.Begin();
    int notices = 0;
    int failures = 0;
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE(step.what);
        values.back().second = std::to_string(10 + i);  // a change each step
        key.failWrite = step.refused;
        ASSERT_TRUE(save.Changed());
        save.SaveChanges();
        notices += step.told ? 1 : 0;
        failures += step.refused.empty() ? 0 : 1;
        EXPECT_EQ(dialogs.notices.size(), static_cast<std::size_t>(notices));
        EXPECT_EQ(desktop.beeps.size(), static_cast<std::size_t>(notices));
        EXPECT_EQ(process.errors.size(), static_cast<std::size_t>(failures));
        EXPECT_EQ(key.text("Minutes"), std::to_string(10 + i)) << "the rest is stored";
        EXPECT_FALSE(save.Changed()) << "a refused value is not tried again until it changes";
    }
    EXPECT_EQ(dialogs.notices.back(), (ShownBox{kWarningCaption, kWriteWarning, BoxIcon::Warning}));
    EXPECT_TRUE(dialogs.boxes.empty()) << "no box waits";
}

// A counter that could not be read is written with the first start's value by the saves
// until one stores it, by a save of a change as by the save at the end; then never again.
TEST_F(SettingsSaveByItself, AnUnreadableCounterIsWrittenAnewUntilItIsStored) {
    key.store("Décalage", StoredValue::Status::OtherType);
    save.ReadAtStart({"Décalage", "Alarme"});
    save.Begin();
    struct Step {
        const char* what;
        std::set<std::string> refused;
        bool counterStored;
        bool atTheEnd;
    };
    const Step steps[] = {
        {"refused", {"Décalage"}, false, false},
        {"the theme refused", {"Couleur"}, true, false},
        {"stored already", {}, false, false},
        {"the end", {}, false, true},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE(step.what);
        values.back().second = std::to_string(10 + i);
        key.failWrite = step.refused;
        const std::size_t before = key.writes.size();
        if (step.atTheEnd) {
            save.SaveAtEnd();
        } else {
            save.SaveChanges();
        }
        const std::vector<std::string> written = writtenSince(before);
        EXPECT_EQ(std::count(written.begin(), written.end(), "Décalage"),
                  step.counterStored ? 1 : 0);
        EXPECT_EQ(key.text("Minutes"), std::to_string(10 + i));
    }
    EXPECT_EQ(key.text("Décalage"), "57");
    EXPECT_EQ(key.values["Décalage"].status, StoredValue::Status::Text);

    // A counter that was read is the start-up's to write, never a save's.
    SettingsSave read{{key, process, dialogs, desktop, [this] { return values; }}};
    read.ReadAtStart({"Décalage", "Alarme"});
    read.Begin();
    key["Décalage"] = "12";
    const std::size_t before = key.writes.size();
    read.SaveAll();
    EXPECT_EQ(writtenSince(before).size(), values.size());
    EXPECT_EQ(key.text("Décalage"), "12");
}

// What the start-up could not read or write: one warning that does not wait, with one beep,
// the read warning before the write warning, the unreadable lines after either; each problem
// once on the error output.
TEST(SettingsSaveStartup, TellsWhatTheStartUpCouldNotReadOrWriteInOneWarning) {
    const std::string lines = UnreadableLinesText({4});
    struct Case {
        const char* what;
        bool keyMissing;
        std::set<std::string> refused;
        bool valueUnreadable;
        std::vector<int> unreadableLines;
        std::string told;  // empty: nothing told
        std::size_t logged;
    };
    const Case cases[] = {
        {"nothing wrong", false, {}, false, {}, "", 0},
        {"the first values refused", true, {"Heure"}, false, {}, kWriteWarning, 1},
        {"the counter refused", false, {"Décalage"}, false, {}, kWriteWarning, 1},
        {"a value unreadable", false, {}, true, {}, kReadWarning, 1},
        {"a value unreadable, the counter refused", false, {"Décalage"}, true, {}, kReadWarning, 1},
        {"a line unreadable", false, {}, false, {4}, lines, 1},
        {"the counter refused, a line unreadable",
         false,
         {"Décalage"},
         false,
         {4},
         std::string(kWriteWarning) + "\r\n\r\n" + lines,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeSettingsKey key;
        FakeProcess process;
        FakeDialogs dialogs;
        FakeDesktop desktop;
        SettingsSave save{{key, process, dialogs, desktop, [] { return SettingValues{}; }}};
        if (c.keyMissing) {
            key.keyExists = false;
        } else {
            key["Décalage"] = "57";
            key["Heure"] = "07";
        }
        if (c.valueUnreadable) key.store("Heure", StoredValue::Status::OtherType);
        key.unreadable = c.unreadableLines;
        key.failWrite = c.refused;

        save.ReadAtStart({"Décalage", "Heure"});
        save.StoreCounter(54);
        save.Begin();
        EXPECT_TRUE(dialogs.notices.empty());
        save.FinishStart();
        save.FinishStart();  // told once

        if (c.told.empty()) {
            EXPECT_TRUE(dialogs.notices.empty());
        } else {
            const std::vector<ShownBox> told = {{kWarningCaption, c.told, BoxIcon::Warning}};
            EXPECT_EQ(dialogs.notices, told);
        }
        EXPECT_EQ(desktop.beeps.size(), c.told.empty() ? 0u : 1u);
        EXPECT_EQ(process.errors.size(), c.logged);
        EXPECT_TRUE(dialogs.boxes.empty());
    }
}

}  // namespace
}  // namespace dorvane::testing

namespace dorvane::testing {
namespace {

// The start-up reads and does not write: a first start's values and the launch counter are
// stored in one write once the clock is up, or by any save that comes before, and the file
// is then what a write of the first values and then of the counter made.
TEST(SettingsSaveStartup, WritesNothingUntilTheClockIsUpThenOnceWhatTheStartUpLeft) {
    SettingValues first = FirstValues("/data/");
    SettingValues firstWithCounter = first;
    for (auto& [name, text] : firstWithCounter)
        if (name == "Décalage") text = "54";
    const std::vector<std::string> names = {"Décalage", "Alarme", "Position", "Son"};
    struct Case {
        const char* what;
        bool keyMissing;
        bool savedBeforeTheFirstTick;
        SettingValues storedFirst;  // the key's values after the start-up's own write
    };
    const Case cases[] = {
        {"a first start", true, false, firstWithCounter},
        {"a first start closed before its first tick", true, true, firstWithCounter},
        {"a later start", false, false, {{"Décalage", "54"}}},
        {"a later start closed before its first tick", false, true, {{"Décalage", "54"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeSettingsKey key;
        FakeProcess process;
        process.dataDir = "/data/";
        FakeDialogs dialogs;
        FakeDesktop desktop;
        const SettingValues shown = {{"Alarme", "Activée"}};
        SettingsSave save{{key, process, dialogs, desktop, [&] { return shown; }}};
        if (c.keyMissing)
            key.keyExists = false;
        else
            key["Décalage"] = "57";

        const SettingsReading reading = save.ReadAtStart(names);
        if (c.keyMissing) {
            for (const auto& [name, text] : reading.values) {
                const auto value = std::find_if(first.begin(), first.end(),
                                                [&](const auto& f) { return f.first == name; });
                ASSERT_NE(value, first.end());
                EXPECT_EQ(text, value->second) << name;
            }
        }
        save.StoreCounter(54);
        save.Begin();
        EXPECT_EQ(key.creates, 0);
        EXPECT_TRUE(key.writes.empty());

        if (c.savedBeforeTheFirstTick) {
            save.SaveAtEnd();
            ASSERT_GE(key.writes.size(), c.storedFirst.size());
            const SettingValues startWrite(key.writes.begin(),
                                           key.writes.begin() + c.storedFirst.size());
            EXPECT_EQ(startWrite, c.storedFirst);
            EXPECT_EQ(key.text("Alarme"), "Activée");
        } else {
            save.FinishStart();
            EXPECT_EQ(key.writes, c.storedFirst);
            EXPECT_EQ(key.batches, 1);
            save.FinishStart();
            EXPECT_EQ(key.batches, 1);
        }
        EXPECT_EQ(key.text("Décalage"), "54");
        EXPECT_EQ(key.creates, c.keyMissing ? 1 : 0);
        EXPECT_TRUE(dialogs.notices.empty());
    }
}

// A key that cannot be made is left missing without a word; the run keeps the first values.
TEST(SettingsSaveStartup, AKeyThatCannotBeMadeLeavesTheRunOnTheFirstValuesWithoutAWord) {
    FakeSettingsKey key;
    key.keyExists = false;
    key.createFails = true;
    FakeProcess process;
    FakeDialogs dialogs;
    FakeDesktop desktop;
    SettingsSave save{{key, process, dialogs, desktop, [] { return SettingValues{}; }}};
    const SettingsReading reading = save.ReadAtStart({"Position", "Couleur"});
    EXPECT_EQ(reading.values, (SettingValues{{"Position", "Automatique"}, {"Couleur", "Marine"}}));
    EXPECT_TRUE(reading.failed.empty());
    save.StoreCounter(54);
    save.Begin();
    save.FinishStart();
    EXPECT_EQ(key.creates, 1);
    EXPECT_TRUE(key.writes.empty());
    EXPECT_TRUE(dialogs.notices.empty());
}

}  // namespace
}  // namespace dorvane::testing
