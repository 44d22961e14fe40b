// The settings on disk while the clock runs: each change the user makes is written at once
// in one write of the whole set, nothing is written when nothing changed, and a value that
// cannot be stored is told of once while every other value is still stored.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "settings/settings_store.h"
#include "support/form_fixture.h"

namespace dorvane::testing {
namespace {

class SettingsSaveTest : public FormFixture {
  protected:
    void SetUp() override {
        at("10:42:05");
        create();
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

}  // namespace
}  // namespace dorvane::testing
