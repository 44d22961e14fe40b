// A value the settings key cannot hold (a sound whose path has a letter the Windows key's
// code page lacks) costs only itself: it gets one warning, every other value is still
// stored, by the saves of changes and by the save at the end, and it keeps what the key
// held before.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "settings/settings_store.h"
#include "support/form_fixture.h"

namespace dorvane::testing {
namespace {

// Every value starts with an older text that differs from the new one, so the key shows for each
// name whether the write took place. With "Son" refused, for example, it ends with "Activée", the
// old ancien.wav and "Pomme".
TEST(SettingsValueByValue, ABatchWithAValueTheKeyRefusesStoresEveryOtherValue) {
    struct Case {
        const char* what;
        std::vector<std::string> refused;
        std::vector<std::string> failed;
    };
    // The refused value stands at the start, inside and at the end of the batch, so a write that
    // stopped at its first failure would lose the values after it and be noticed.
    const Case cases[] = {
        {"none refused", {}, {}},
        {"the first", {"Alarme"}, {"Alarme"}},
        {"one inside", {"Son"}, {"Son"}},
        {"the last", {"Couleur"}, {"Couleur"}},
        {"two", {"Alarme", "Couleur"}, {"Alarme", "Couleur"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeSettingsKey key;
        key["Alarme"] = "Désactivée";
        key["Son"] = "C:\\Users\\root\\Music\\ancien.wav";
        key["Couleur"] = "Marine";
        // The set keeps no order of its own from the case, so the expected order of the failed
        // names is the order of the batch.
        key.failWrite = std::set<std::string>(c.refused.begin(), c.refused.end());
        const SettingValues values = {
            {"Alarme", "Activée"},
            {"Son", "C:\\users\\root\\Music\\żółw.wav"},
            {"Couleur", "Pomme"},
        };
        const SettingsWriting written = WriteSettings(key, values);
        EXPECT_EQ(written.failed, c.failed);
        // The result converts to true only when no name failed; one refused value makes it false
        // even though the others were stored.
        EXPECT_EQ(static_cast<bool>(written), c.failed.empty());
        EXPECT_FALSE(key.isOpen());
        // These stand in the same order as the values above, because the loop uses one index for
        // both lists.
        const SettingValues before = {{"Alarme", "Désactivée"},
                                      {"Son", "C:\\Users\\root\\Music\\ancien.wav"},
                                      {"Couleur", "Marine"}};
        for (std::size_t i = 0; i < values.size(); ++i) {
            const bool refused = key.failWrite.count(values[i].first) != 0;
            EXPECT_EQ(key.text(values[i].first), refused ? before[i].second : values[i].second)
                << values[i].first;
        }
    }
    FakeSettingsKey missing;
    missing.keyExists = false;
    // With no key to write to, every name of the batch is reported as failed, in order, and no
    // write reaches the key.
    EXPECT_EQ(WriteSettings(missing, {{"Alarme", "Activée"}, {"Heure", "07"}}).failed,
              (std::vector<std::string>{"Alarme", "Heure"}))
        << "a missing key stores nothing";
    EXPECT_TRUE(missing.writes.empty());
}

// The clock starts with a sound the key holds, and the refusal begins only after create(), so the
// start itself meets no refused value. The tests can then tell the old path from the one the
// chooser returns.
class UnstorableSoundTest : public FormFixture {
  protected:
    void SetUp() override {
        at("10:42:05");
        storeFirstValues();
        settings["Son"] = programPath("alarm.mp3");
        create();
        settings.writes.clear();
        // The key refuses the sound from now on, as the registry refuses "ż".
        settings.failWrite = {"Son"};
        dialogs.chooserAnswer = "C:\\users\\root\\Music\\żółw.wav";
    }
};

TEST_F(UnstorableSoundTest, OneWarningAndEveryLaterChangeIsStillSaved) {
    // The panel is opened, a sound is chosen and Apply is clicked; by the end of these three
    // events the refusal must have been told exactly once.
    form->Changerdepeau1.onClick();
    form->Image12.onClick();
    form->Button1.onClick();
    ASSERT_EQ(dialogs.notices.size(), 1u);
    EXPECT_EQ(dialogs.notices[0].text, kWriteWarning);
    EXPECT_EQ(form->SoundPath(), "C:\\users\\root\\Music\\żółw.wav") << "played for this run";

    form->Pomme1.onClick();
    EXPECT_EQ(settings.text("Couleur"), "Pomme") << "a theme changed afterwards is saved";
    form->Image2.onClick();
    EXPECT_EQ(settings.text("Alarme"), "Activée");
    runFor(3);
    EXPECT_EQ(dialogs.notices.size(), 1u) << "the same value is not told of again";

    form->BoutMask.onClick();
    form->SaveAndQuit();
    EXPECT_EQ(settings.text("Bouton"), "Masqué") << "the save at the end stores the rest";
    EXPECT_EQ(settings.text("Couleur"), "Pomme");
    EXPECT_EQ(settings.text("Son"), programPath("alarm.mp3")) << "the value held before stays";
    // The save at the end adds no notice: the sound was told of already and has not been stored
    // since.
    EXPECT_EQ(dialogs.notices.size(), 1u);
    EXPECT_TRUE(dialogs.boxes.empty());
}

// The notices are counted by value: the first is for the sound, the second for the theme, and the
// third comes only after the sound has been stored and is refused again.
TEST_F(UnstorableSoundTest, AnotherValueThatCannotBeStoredGetsItsOwnWarning) {
    form->Image12.onClick();
    form->Pomme1.onClick();
    ASSERT_EQ(dialogs.notices.size(), 1u);
    // The assignment replaces the whole set, so "Son" has to be named again to stay refused.
    settings.failWrite = {"Son", "Couleur"};
    form->Grenadine1.onClick();
    EXPECT_EQ(dialogs.notices.size(), 2u) << "the theme is told of too";
    // This is another theme text, refused like the one before, yet no notice follows: what has
    // been told of is remembered by the value's name, not by its text.
    form->Violette1.onClick();
    EXPECT_EQ(dialogs.notices.size(), 2u);

    // Once the sound is stored again, a new refusal of it is told again.
    settings.failWrite.clear();
    dialogs.chooserAnswer = programFile("réveil.wav");
    form->Image12.onClick();
    // Image2 switches the alarm over, so this click changes a stored value and brings a save
    // whatever the sound click did.
    form->Image2.onClick();
    EXPECT_EQ(settings.text("Son"), programPath("réveil.wav"));
    // The theme is accepted from here on, so a third notice can only be about the sound.
    settings.failWrite = {"Son"};
    dialogs.chooserAnswer = "C:\\users\\root\\Music\\żółw.wav";
    form->Image12.onClick();
    form->Image2.onClick();
    EXPECT_EQ(dialogs.notices.size(), 3u);
    // Each notice came with one beep, counted over the whole test.
    EXPECT_EQ(desktop.beeps.size(), 3u);
}

}  // namespace
}  // namespace dorvane::testing
