// The clock over the real registry key: a sound whose path has a letter that code page 1252
// lacks ("ż") cannot be stored. The user hears of it once; the theme, the alarm and the
// place changed afterwards are stored all the same, and "Son" keeps what it held.
#include <gtest/gtest.h>

#include <string>

#include "app/tform1.h"
#include "platform/win32/registry_settings_key.h"
#include "settings/first_values.h"
#include "settings/settings_store.h"
#include "support/fakes.h"
#include "win32/win32_test_support.h"

namespace dorvane {
namespace {

using namespace dorvane::testing;

TEST(UnstorableSound, OneWarningAndTheOtherSettingsAreStillSavedInTheRegistry) {
    win32test::ScratchKey scratch("unstorable");
    RegistrySettingsKey key(scratch.path());
    const std::string program = "C:\\Programs\\Dorvane\\";
    ASSERT_TRUE(key.create());
    ASSERT_TRUE(WriteSettings(key, FirstValues(program)));

    FakeStartupEntry startupEntry;
    FakeMediaDevice alarmDevice, clickDevice;
    FakeShell shell;
    FakeDesktop desktop;
    FakeDialogs dialogs;
    FakeLayeredWindow alphaForm;
    FakeMainWindow mainWindow;
    FakeClock clock;
    FakeProcess process;
    FakeBalloon balloon;
    FakePopupMenu popupMenu;
    process.exePath = program + "dorvane.exe";
    clock.at("10:42:05");
    Ports ports{key,       startupEntry, alarmDevice, clickDevice, shell,   desktop,  dialogs,
                alphaForm, mainWindow,   clock,       process,     balloon, popupMenu};
    TForm1 form(ports, LoadFaceAssets(DORVANE_ASSETS_DIR), LoadUiAssets(DORVANE_ASSETS_DIR));
    form.FormCreate();
    ASSERT_TRUE(dialogs.notices.empty());

    const std::string chosen = "C:\\users\\root\\Music\\żółw.wav";
    dialogs.chooserAnswer = chosen;
    form.Changerdepeau1.onClick();
    form.Image12.onClick();
    form.Button1.onClick();
    EXPECT_EQ(form.SoundPath(), chosen) << "the chosen sound plays for this run";
    ASSERT_EQ(dialogs.notices.size(), 1u);
    EXPECT_EQ(dialogs.notices[0].text, kWriteWarning);

    form.Pomme1.onClick();
    form.Image2.onClick();
    EXPECT_EQ(dialogs.notices.size(), 1u) << "one box for the one value";
    const auto stored = [&](const char* name) {
        RegistrySettingsKey reader(scratch.path());
        EXPECT_TRUE(reader.open());
        return reader.query(name).data;
    };
    EXPECT_EQ(stored("Couleur"), "Pomme") << "a theme changed after the sound is saved";
    EXPECT_EQ(stored("Alarme"), "Activée");

    form.BoutMask.onClick();
    form.SaveAndQuit();
    EXPECT_EQ(stored("Bouton"), "Masqué") << "the save at the end stores the other values";
    EXPECT_EQ(stored("Couleur"), "Pomme");
    EXPECT_EQ(stored("Son"), program + "alarm.mp3") << "the sound stored before stays";
    EXPECT_EQ(dialogs.notices.size(), 1u);
    EXPECT_TRUE(dialogs.boxes.empty());
}

}  // namespace
}  // namespace dorvane
