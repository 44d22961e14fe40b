// The pop-up menu and its desktop commands.
#include <gtest/gtest.h>

#include "support/form_fixture.h"

namespace dorvane::testing {
namespace {

// Drives the pop-up menu of a started form and checks what its commands pass on to the desktop,
// the dialogs, the start-up entry and the shell, all of them fakes. Some tests press Image17,
// which opens the menu, with popupMenu.choose naming the item to pick; the others call an item's
// onClick directly. The items carry state between clicks in their tag and check mark, and
// SaveAndQuit later writes the settings from it. The box defined here is the one expected when the
// start-up entry can be neither written nor removed.
const ShownBox kRunKeyBox{
    "Warning",
    "Ooops ! Un problème est survenu au cours de l'utilisation de votre "
    "base\r\nde registre ! L'opération demandée n'a peut-être pas été effectuée !",
    BoxIcon::Warning};

class MenuCommandsTest : public FormFixture {
  protected:
    // Start-up has run before each test, so the saved settings are already in the menu: BoutMask
    // is unchecked here, while construct() alone leaves it checked.
    void SetUp() override { create(); }
};

TEST_F(MenuCommandsTest, TheMenuOpensThreePixelsLeftOfAndAboveTheCursorForAnyButton) {
    for (MouseButton b : {MouseButton::Left, MouseButton::Right, MouseButton::Middle}) {
        // y is taken from the first reading, x from the second.
        desktop.onCursorRead = [&](int n) {
            desktop.cursor = n % 2 == 1 ? Point{100, 200} : Point{110, 210};
        };
        // Each click counts its readings from one again, so the odd first reading gives y and the
        // even second one gives x.
        desktop.cursorReads = 0;
        form->Image17.onMouseDown(b);
    }
    // x is 110 - 3 = 107 from the second reading, y is 200 - 3 = 197 from the first.
    EXPECT_EQ(popupMenu.openedAt, (std::vector<Point>(3, Point{107, 197})));
    EXPECT_EQ(popupMenu.roots, (std::vector<std::string>(3, "PopupMenu1")));
}

TEST_F(MenuCommandsTest, TheChosenItemsHandlerRunsAndADismissedMenuDoesNothing) {
    // No item has been chosen yet, so this opening stands for a menu that was dismissed.
    form->Image17.onMouseDown(MouseButton::Left);
    EXPECT_EQ(form->Memposition.tag(), 0);

    popupMenu.choose = "Memposition";
    form->Image17.onMouseDown(MouseButton::Left);
    EXPECT_EQ(form->Memposition.tag(), 1);

    popupMenu.choose = "Pomme1";  // in the "Screen color" submenu
    form->Image17.onMouseDown(MouseButton::Left);
    EXPECT_TRUE(form->Pomme1.checked());

    popupMenu.choose = "Changerdepeau1";
    form->Image17.onMouseDown(MouseButton::Right);
    EXPECT_TRUE(form->ComboBox1.visible());
}

TEST_F(MenuCommandsTest, LaunchAtStartupWritesOrRemovesTheEntryWithItsBeeps) {
    struct Case {
        const char* what;
        bool flagBefore;
        bool entryBefore;
        bool writeFails;
        bool removeFails;
        // In order. The closing Asterisk sounds in every row; a beep before it tells the outcome:
        // Asterisk for an entry written, Hand for a refused write, Plain for a refused removal,
        // none for a removal that worked.
        std::vector<Beep> beeps;
        bool box;
        bool entryAfter;
    };
    // Removing an entry that is already gone counts as success: no box and no extra beep.
    const Case cases[] = {
        {"on", false, false, false, false, {Beep::Asterisk, Beep::Asterisk}, false, true},
        {"off", true, true, false, false, {Beep::Asterisk}, false, false},
        {"on, write refused", false, false, true, false, {Beep::Hand, Beep::Asterisk}, true, false},
        {"off, removal refused",
         true,
         true,
         false,
         true,
         {Beep::Plain, Beep::Asterisk},
         true,
         true},
        {"off, entry already gone", true, false, false, false, {Beep::Asterisk}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one form, so the flag, the entry and the refusals are all set anew
        // instead of being inherited from the row before.
        form->Actifaudmarrage1.setTag(c.flagBefore ? 1 : 0);
        startupEntry.present = c.entryBefore;
        startupEntry.path = c.entryBefore ? process.exePath : "";
        startupEntry.writeFails = c.writeFails;
        startupEntry.removeFails = c.removeFails;
        desktop.beeps.clear();
        dialogs.boxes.clear();

        form->Actifaudmarrage1.onClick();

        EXPECT_EQ(desktop.beeps, c.beeps);
        EXPECT_EQ(dialogs.boxes,
                  c.box ? std::vector<ShownBox>{kRunKeyBox} : std::vector<ShownBox>{});
        EXPECT_EQ(startupEntry.present, c.entryAfter);
        // With no entry left there is no path to compare.
        if (c.entryAfter) {
            EXPECT_EQ(startupEntry.path, process.exePath);
        }
        // The flag follows the choice whatever the system answered.
        EXPECT_EQ(form->Actifaudmarrage1.tag(), c.flagBefore ? 0 : 1);
        EXPECT_EQ(form->Actifaudmarrage1.picture(), c.flagBefore ? Ui().launchOff : Ui().launchOn);
        EXPECT_EQ(form->Actifaudmarrage1.caption(), "Launch at startup");
    }
}

// What is saved comes from the item's flag, not from the entry itself, so the user's choice
// outlives a refusal by the system.
TEST_F(MenuCommandsTest, ARefusedEntryIsStillSavedAsAutomatique) {
    startupEntry.writeFails = true;
    form->Actifaudmarrage1.onClick();
    form->SaveAndQuit();
    EXPECT_EQ(settings.text("Démarrage"), "Automatique");
}

TEST_F(MenuCommandsTest, RememberPositionTogglesItsCheckAndFlagTogether) {
    form->Memposition.onClick();
    EXPECT_TRUE(form->Memposition.checked());
    EXPECT_EQ(form->Memposition.tag(), 1);
    form->Memposition.onClick();
    EXPECT_FALSE(form->Memposition.checked());
    EXPECT_EQ(form->Memposition.tag(), 0);
}

TEST_F(MenuCommandsTest, HideTaskbarButtonShowsAndHidesTheButton) {
    // The clicks below toggle, so the expected order holds only from an unchecked start.
    ASSERT_FALSE(form->BoutMask.checked());  // "Bouton" was "Affiché"
    form->BoutMask.onClick();
    EXPECT_TRUE(form->BoutMask.checked());
    form->BoutMask.onClick();
    EXPECT_FALSE(form->BoutMask.checked());
    // The values say whether the button is shown, the reverse of the check mark: checking sends
    // false, unchecking sends true.
    EXPECT_EQ(desktop.taskbarButtonChanges, (std::vector<bool>{false, true}));
    EXPECT_EQ(alphaForm.hides, 0) << "the windows are not touched";
}

TEST_F(MenuCommandsTest, TheAboutLineOpensTheMakersSite) {
    form->fond.onClick();
    // Comparing the whole list shows that one click opens one address and no other.
    EXPECT_EQ(shell.opened, std::vector<std::string>{sites.maker});
}

}  // namespace
}  // namespace dorvane::testing
