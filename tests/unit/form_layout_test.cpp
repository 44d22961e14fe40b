// The main window as laid out before start-up, its menu, its players, and the
// error box of the user-event handlers.
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/form_fixture.h"

namespace dorvane::testing {
namespace {

// Checks what a form holds before start-up, and how errors leaving its handlers reach the user.
// Tests call construct() first, which gives them a form that has not been created yet; the last
// one calls create(), because it needs the handlers connected. They then read the controls
// directly, or act on them and look at what arrived at the fixture's fake devices and dialogs. The
// values here are the starting point that start-up may later change.
class FormLayoutTest : public FormFixture {};

TEST_F(FormLayoutTest, ControlsCarryTheirHintsAndFirstVisibility) {
    construct();
    struct Case {
        Control* control;
        const char* hint;
        bool visible;
    };
    const Case cases[] = {
        {&form->Image1, "Close", true},
        {&form->Image17, "Menu", true},
        {&form->Image2, "", true},
        {&form->Points, "", true},
        {&form->LedOn, "", false},
        {&form->Buzz, "Stop the alarm clock!", false},
        {&form->ComboBox1, "Hours", false},
        {&form->ComboBox2, "Minutes", false},
        {&form->Image12, "Click here to choose a sound", false},
        {&form->Image10, "Listen to the selected sound (click again to stop)", false},
        {&form->CheckBox1, "Play it indefinitely", false},
        {&form->DonNon, ":-(", false},
        {&form->DonOui, "Dorvane website", false},
        {&form->DonOk, "", false},
        {&form->Don, "", false},
        {&form->Don2, "", false},
        {&form->Image9, "", false},
    };
    for (const Case& c : cases) {
        // Puts the control's name in the failure message, since the rows share the same two
        // expectations.
        SCOPED_TRACE(c.control->name());
        EXPECT_EQ(c.control->hint(), c.hint);
        EXPECT_EQ(c.control->visible(), c.visible);
    }
    for (Label* l : {&form->Label1, &form->Label2, &form->Label3}) {
        EXPECT_EQ(l->colour(), kWhite);
        EXPECT_TRUE(l->transparent());
        EXPECT_FALSE(l->visible());
    }
    EXPECT_EQ(form->Label1.caption(), "Time :");
    EXPECT_EQ(form->Label2.caption(), "Beep :");
    EXPECT_EQ(form->Label3.caption(), "Loop");
    EXPECT_EQ(form->Button1.caption(), "Apply");
    EXPECT_EQ(form->Button2.caption(), "Cancel");
    EXPECT_EQ(form->Button2.font().pixelHeight, 5);
    EXPECT_EQ(form->Button1.font().pixelHeight, 11);
    EXPECT_EQ(form->Buzz.picture(), Ui().stopIndicator);
    EXPECT_EQ(form->Image1.picture(), Ui().close);
    EXPECT_EQ(form->Image17.picture(), Ui().menu);
}

TEST_F(FormLayoutTest, DonationLabelsHaveTheirColours) {
    construct();
    EXPECT_EQ(form->DonNon.caption(), "No");
    // The extra parentheses keep the macro from taking the commas inside the braces as separators
    // between its arguments.
    EXPECT_EQ(form->DonNon.colour(), (Colour{255, 128, 128}));
    EXPECT_FALSE(form->DonNon.transparent());
    EXPECT_EQ(form->DonNon.backColour(), kBlack);
    EXPECT_EQ(form->DonOui.caption(), "Yes");
    EXPECT_EQ(form->DonOui.colour(), (Colour{138, 236, 128}));
    EXPECT_FALSE(form->DonOui.transparent());
    EXPECT_EQ(form->DonOk.caption(), "OK");
    EXPECT_EQ(form->DonOk.colour(), (Colour{79, 167, 255}));
    EXPECT_TRUE(form->DonOk.transparent());
    for (Label* l : {&form->DonNon, &form->DonOui, &form->DonOk}) EXPECT_TRUE(l->font().bold);
}

TEST_F(FormLayoutTest, InitialValuesBeforeStartUp) {
    construct();
    // ASSERT rather than EXPECT: front(), back() and the index below need a filled list.
    ASSERT_EQ(form->ComboBox1.items().size(), 24u);
    EXPECT_EQ(form->ComboBox1.items().front(), "00");
    EXPECT_EQ(form->ComboBox1.items().back(), "23");
    ASSERT_EQ(form->ComboBox2.items().size(), 60u);
    // Index and text agree, so item 7 is minute seven, padded to two digits.
    EXPECT_EQ(form->ComboBox2.items()[7], "07");
    EXPECT_EQ(form->ComboBox2.items().back(), "59");
    EXPECT_EQ(form->ComboBox1.text(), "08");
    EXPECT_EQ(form->ComboBox2.text(), "00");
    // The boxes read 08:00 while the alarm digits hold 08:30: before start-up the two are not in
    // step.
    EXPECT_EQ(form->AlarmDigits(), Digits("0830"));
    // 99 is no single digit, so a comparison with a real minute digit finds a difference.
    EXPECT_EQ(form->LastMinuteDigit(), 99);
    EXPECT_EQ(form->AlarmArmed(), 0);
    EXPECT_FALSE(form->CheckBox1.checked());
    EXPECT_EQ(form->Form.bounds(), (Rect{244, 103, 838, 585}));
    EXPECT_FALSE(form->Created());
}

TEST_F(FormLayoutTest, TheMenuHoldsItsItemsInOrder) {
    construct();
    std::vector<std::string> top;
    for (MenuItem* item : form->PopupMenu1.children())
        top.push_back(item->name() + "|" + item->caption());
    // Comparing the whole list catches a missing, extra or swapped item. The last entry takes its
    // caption from the form itself, so for that one the name and the place are what is checked.
    EXPECT_EQ(top,
              (std::vector<std::string>{
                  "Actifaudmarrage1|Launch at startup", "Memposition|Remember position",
                  "BoutMask|Hide taskbar button", "N1|-", "Changerdepeau1|Alarm configuration",
                  "Couleurdelcran1|Screen color", "N2|-", "trait|You didn't make any donation!",
                  "N3|-", "fond|" + form->fond.caption()}));
    std::vector<std::string> themes;
    for (MenuItem* item : form->Couleurdelcran1.children()) themes.push_back(item->caption());
    EXPECT_EQ(themes, (std::vector<std::string>{"Aqua Blue", "Green Apple", "Pomegranate",
                                                "Clear Amber", "Sweet Violet", "Anthracite"}));
    // The state before start-up; the menu tests, which go through create(), find this item
    // unchecked.
    EXPECT_TRUE(form->BoutMask.checked());
    EXPECT_FALSE(form->Memposition.checked());
    EXPECT_FALSE(form->trait.enabled());
    for (MenuItem* item : form->Couleurdelcran1.children()) EXPECT_FALSE(item->checked());
}

TEST_F(FormLayoutTest, OnlyTheClickPlayerRewindsByItselfAtTheEnd) {
    construct();
    // The devices are opened directly rather than through MediaPlayer::Open, then placed at their
    // full length, which is the end of the sound.
    for (FakeMediaDevice* device : {&alarmDevice, &clickDevice}) {
        device->open("x.wav");
        device->positionMs = device->lengthMs;
    }
    form->MediaPlayer1.Play();
    form->MediaPlayer2.Play();
    EXPECT_EQ(alarmDevice.rewinds, 0);
    EXPECT_EQ(clickDevice.rewinds, 1);
}

// RunGuarded catches the exception and shows its text in an error box, adding a period unless the
// text already ends in one. An empty text therefore becomes a lone period.
TEST_F(FormLayoutTest, AnErrorLeavingAHandlerIsShownWithAPeriod) {
    construct();
    struct Case {
        const char* thrown;
        const char* shown;
    };
    for (Case c : {Case{"No MCI device open", "No MCI device open."}, Case{"Done.", "Done."},
                   Case{"", "."}}) {
        // Emptied for each case, so the comparison below also proves that exactly one box was
        // shown.
        dialogs.boxes.clear();
        form->RunGuarded([&] { throw std::runtime_error(c.thrown); });
        EXPECT_EQ(dialogs.boxes, (std::vector<ShownBox>{{"Dorvane", c.shown, BoxIcon::Error}}));
    }
}

TEST_F(FormLayoutTest, TheWiredHandlersAreGuarded) {
    create();
    // The stop indicator clicked with no device open: the player's error ends the handler.
    form->Buzz.onClick();
    // The player's text has no period; the one here comes from the guard around the handler.
    EXPECT_EQ(dialogs.boxes.back(), (ShownBox{"Dorvane", "No MCI device open.", BoxIcon::Error}));
    // Must read 1 although the error cut the handler short, so setting it cannot be left until
    // after the player call that throws.
    EXPECT_EQ(form->AlarmSilenced(), 1);
}

}  // namespace
}  // namespace dorvane::testing
