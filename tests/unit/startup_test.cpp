// Start-up: every setting in its stored forms, the window's place, AlphaForm,
// the first face, and what a missing key or a broken value leads to.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "support/form_fixture.h"

namespace dorvane::testing {
namespace {

class StartupTest : public FormFixture {
  protected:
    int warnings() const {
        return static_cast<int>(
            std::count_if(dialogs.boxes.begin(), dialogs.boxes.end(),
                          [](const ShownBox& b) { return b.caption == "Warning"; }));
    }
    Point place() const { return {form->Form.bounds().x, form->Form.bounds().y}; }
    int notices() const { return static_cast<int>(dialogs.notices.size()); }
    // A clock whose first theme has no face picture: start-up shows the picture's error box.
    void constructWithoutFacePicture() {
        FaceAssets broken = Faces();
        broken.themes[0].pictures().face = Picture{};
        form = std::make_unique<TForm1>(ports, std::move(broken), Ui(), sites);
    }
};

TEST_F(StartupTest, ReadsTheTwelveValuesOnceEachCounterFirst) {
    create();
    EXPECT_EQ(settings.queries, (std::vector<std::string>{
                                    "Décalage", "Alarme", "Démarrage", "Position", "Haut", "Gauche",
                                    "Boucle", "Son", "Heure", "Minutes", "Couleur", "Bouton"}));
    EXPECT_EQ(warnings(), 0);
    EXPECT_TRUE(form->Created());
}

TEST_F(StartupTest, AlarmeArmsOnlyOnTheExactWord) {
    struct Case {
        const char* stored;
        int armed;
    };
    for (Case c : {Case{"Activée", 1}, Case{"activée", 0}, Case{"Activée ", 0},
                   Case{"Désactivée", 0}, Case{"", 0}}) {
        SCOPED_TRACE(c.stored);
        form.reset();
        settings["Alarme"] = c.stored;
        create();
        EXPECT_EQ(form->AlarmArmed(), c.armed);
        EXPECT_EQ(form->LedOn.visible(), c.armed == 1);
        EXPECT_EQ(form->Image2.hint(), c.armed ? "Alarm activated" : "Alarm deactivated");
    }
}

TEST_F(StartupTest, DemarrageSetsTheLaunchFlagAndItsPicture) {
    settings["Démarrage"] = "Automatique";
    create();
    EXPECT_EQ(form->Actifaudmarrage1.tag(), 1);
    EXPECT_EQ(form->Actifaudmarrage1.picture(), Ui().launchOn);
    EXPECT_EQ(form->Actifaudmarrage1.caption(), "Launch at startup");
    EXPECT_FALSE(form->Actifaudmarrage1.checked());
    EXPECT_TRUE(startupEntry.calls.empty()) << "start-up never looks at the entry";

    form.reset();
    settings["Démarrage"] = "Manuel";
    create();
    EXPECT_EQ(form->Actifaudmarrage1.tag(), 0);
    EXPECT_EQ(form->Actifaudmarrage1.picture(), Ui().launchOff);
}

TEST_F(StartupTest, PositionPlacesTheWindowInTheCornerAtTheStoredPlaceOrLeavesIt) {
    desktop.screenRects = {{0, 0, 2560, 1440}};
    struct Case {
        const char* position;
        const char* haut;
        const char* gauche;
        Point expected;
        int remembered;
    };
    const Case cases[] = {
        {"Automatique", "5", "6", {821, 591}, 0},  // bottom taskbar, 30 high, 1024 x 768
        {"Libre", "-50", "2000", {2000, -50}, 1},  // as stored, partly off the screen
        {"Libre", "200", "100", {100, 200}, 1},
        {"Libre", "20O", "100", {100, 103}, 1},  // a top that is no integer keeps the laid-out top
        {"Libre", "200", "", {244, 200}, 1},
        {"libre", "200", "100", {244, 103}, 0},  // neither word: the laid-out place
        {"", "200", "100", {244, 103}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.position << " " << c.haut << " " << c.gauche);
        form.reset();
        settings["Position"] = c.position;
        settings["Haut"] = c.haut;
        settings["Gauche"] = c.gauche;
        create();
        EXPECT_EQ(place(), c.expected);
        EXPECT_EQ(form->Memposition.tag(), c.remembered);
        EXPECT_EQ(form->Memposition.checked(), c.remembered == 1);
    }
}

TEST_F(StartupTest, CornerPlacementWithTheTaskbarAtTheLeft) {
    desktop.workArea = {60, 0, 964, 768};
    create();
    EXPECT_EQ(place(), (Point{821, 621}));
}

// On a desktop that draws the clock at 2 x the corner's margins double, the window keeps its
// size in the clock's units, and a remembered place is the device pixels it names.
TEST_F(StartupTest, AtTwiceTheRatioTheCornerIsTwiceAsFarAndTheRememberedPlaceAsIs) {
    desktop.ratio = 2.0;
    create();
    EXPECT_EQ(place(), (Point{1024 - 406, 738 - 294}));
    if (!form->face.empty()) {
        EXPECT_EQ(form->Form.bounds().w, form->face.width) << "1 x pictures, 1 x units";
    }

    form.reset();
    settings["Position"] = "Libre";
    settings["Haut"] = "-250";
    settings["Gauche"] = "-350";  // 404 x 280 device pixels: its lower right part shows
    create();
    EXPECT_EQ(place(), (Point{-350, -250}));
}

TEST_F(StartupTest, ARememberedPlaceWhollyOffEveryScreenFallsBackToTheCorner) {
    settings["Position"] = "Libre";
    settings["Haut"] = "3000";
    settings["Gauche"] = "-4000";
    create();
    EXPECT_EQ(place(), (Point{821, 591}));
    EXPECT_EQ(form->Memposition.tag(), 1) << "the command stays on";
    EXPECT_EQ(alphaForm.createdWith.at(0).x, 821);
    EXPECT_EQ(alphaForm.createdWith.at(0).y, 591);

    form.reset();
    settings["Haut"] = "-50";
    settings["Gauche"] = "900";  // partly on the 1024 x 768 screen
    create();
    EXPECT_EQ(place(), (Point{900, -50}));
}

// A panel that comes, grows or goes after the start moves a clock that still stands where the
// corner placement put it, both windows together; a clock moved since, or placed where it was
// remembered, stays.
TEST_F(StartupTest, AClockStillAtItsCornerKeepsToItWhenTheWorkAreaChanges) {
    create();
    ASSERT_TRUE(desktop.workAreaChanged);
    const auto both = [&] {
        const Rect a = alphaForm.bounds();
        EXPECT_EQ((Point{a.x, a.y}), place()) << "the face window went elsewhere";
        return place();
    };
    const struct {
        Rect workArea;
        Point expected;
    } steps[] = {
        {{0, 0, 1024, 700}, {821, 553}},  // the bottom panel grows to 68 pixels
        {{0, 0, 1024, 768}, {821, 621}},  // and goes
        {{0, 40, 964, 728}, {761, 621}},  // a top and a right panel come
    };
    for (const auto& step : steps) {
        desktop.workArea = step.workArea;
        desktop.workAreaChanged();
        EXPECT_EQ(both(), step.expected);
    }

    form->ClockMovedByDesktop({400, 300});  // moved by the window manager
    desktop.workArea = {0, 0, 1024, 738};
    desktop.workAreaChanged();
    EXPECT_EQ(both(), (Point{400, 300}));

    form.reset();
    settings["Position"] = "Libre";
    settings["Haut"] = "200";
    settings["Gauche"] = "100";
    create();
    desktop.workArea = {0, 0, 1024, 700};
    desktop.workAreaChanged();
    EXPECT_EQ(place(), (Point{100, 200}));

    form.reset();
    settings["Haut"] = "3000";  // off every screen: placed in the corner, then kept there
    create();
    desktop.workArea = {0, 0, 1024, 738};
    desktop.workAreaChanged();
    EXPECT_EQ(both(), (Point{821, 591}));
}

TEST_F(StartupTest, AlarmTimeSoundAndLoopComeFromTheStoredTexts) {
    settings["Heure"] = "07";
    settings["Minutes"] = "45";
    settings["Son"] = "/music/réveil.mid";
    settings["Boucle"] = "Activée";
    create();
    EXPECT_EQ(form->AlarmDigits(), Digits("0745"));
    EXPECT_EQ(form->ComboBox1.text(), "07");
    EXPECT_EQ(form->ComboBox2.text(), "45");
    EXPECT_EQ(form->SoundPath(), "/music/réveil.mid");
    EXPECT_TRUE(form->CheckBox1.checked());
}

TEST_F(StartupTest, AnEmptySoundLeavesTheSoundPathEmpty) {
    settings["Son"] = "";
    create();
    EXPECT_EQ(form->SoundPath(), "");
}

// A stored time is read as Apply reads the boxes: one digit is padded, anything
// else that is no number in range keeps the laid-out box.
TEST_F(StartupTest, AStoredTimeIsPaddedLikeApplyOrKeepsTheLaidOutBox) {
    struct Case {
        const char* heure;
        const char* minutes;
        const char* digits;
    };
    const Case cases[] = {
        {"7x", "30", "0830"}, {"24", "30", "0830"}, {"7", "30", "0730"},  {"", "", "0800"},
        {"23", "60", "2300"}, {"23", "5", "2305"},  {"00", "59", "0059"}, {"-1", "+5", "0800"},
        {"7", "7", "0707"},   {"0", "0", "0000"},   {"9 ", "5", "0805"},  {"123", "7", "0807"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.heure << ":" << c.minutes);
        form.reset();
        settings["Heure"] = c.heure;
        settings["Minutes"] = c.minutes;
        create();
        EXPECT_EQ(form->AlarmDigits(), Digits(c.digits));
        EXPECT_EQ(form->ComboBox1.text() + form->ComboBox2.text(), c.digits);
    }
}

TEST_F(StartupTest, CouleurChecksItsThemeAndFillsTheSlots) {
    const char* words[] = {"Marine", "Pomme", "Grenadine", "Ambre", "Violette", "Anthracite"};
    for (std::size_t row = 0; row < 6; ++row) {
        SCOPED_TRACE(words[row]);
        form.reset();
        settings["Couleur"] = words[row];
        create();
        const ThemePictures& theme = Faces().themes[row].pictures();
        EXPECT_EQ(form->Image8.picture(), theme.face);
        EXPECT_EQ(form->Image9.picture(), theme.panel);
        EXPECT_EQ(form->LedOn.picture(), theme.led);
        EXPECT_EQ(form->Image2.picture(), theme.alarmSwitch);
        EXPECT_EQ(form->Points.picture(), theme.colon);
        EXPECT_EQ(form->Lbb.items, theme.lbb.items);
        EXPECT_EQ(form->Lbb.key, "Lbb");
        int checked = 0;
        for (MenuItem* item : form->Couleurdelcran1.children()) checked += item->checked();
        EXPECT_EQ(checked, 1);
        EXPECT_TRUE(form->Couleurdelcran1.children()[row]->checked());
        EXPECT_TRUE(form->Points.animate());
    }
}

TEST_F(StartupTest, AnUnknownThemeWordDressesTheClockInTheFirstStartTheme) {
    for (const char* word : {"marine", " Marine", "Bleu", ""}) {
        SCOPED_TRACE(word);
        form.reset();
        settings["Couleur"] = word;
        create();
        EXPECT_TRUE(form->AquaBlue1.checked());
        EXPECT_EQ(form->Image8.picture(), Faces().themes[0].pictures().face);
    }
}

TEST_F(StartupTest, BoutonMasqueHidesTheTaskbarButtonAndKeepsTheCommandChecked) {
    settings["Bouton"] = "Masqué";
    create();
    EXPECT_TRUE(form->BoutMask.checked());
    EXPECT_EQ(desktop.taskbarButtonChanges, std::vector<bool>{false});

    for (const char* other : {"Affiché", "masqué", ""}) {
        SCOPED_TRACE(other);
        form.reset();
        desktop.taskbarButtonChanges.clear();
        settings["Bouton"] = other;
        create();
        EXPECT_FALSE(form->BoutMask.checked());
        EXPECT_TRUE(desktop.taskbarButtonChanges.empty());
    }
}

TEST_F(StartupTest, ACounterThatIsNoIntegerCountsAsZero) {
    settings["Décalage"] = "beaucoup";
    create();
    EXPECT_FALSE(form->Don.visible());
    EXPECT_EQ(settings.text("Décalage"), "beaucoup");
    EXPECT_EQ(warnings(), 0);
}

TEST_F(StartupTest, AlphaFormIsCreatedOverTheWindowShownAndGivenTheFace) {
    create();
    ASSERT_EQ(alphaForm.createdWith.size(), 1u);
    EXPECT_EQ(alphaForm.createdWith[0], form->Form.bounds());
    EXPECT_TRUE(alphaForm.visible);
    EXPECT_TRUE(alphaForm.hasMouseDownHandler());
    ASSERT_GE(alphaForm.presentCount, 2) << "the background, then the first tick's face";
    EXPECT_EQ(alphaForm.lastPresented, form->face);
    EXPECT_EQ(form->LastMinuteDigit(), clock.current().minute % 10);
    EXPECT_TRUE(form->Image2.visible());
    EXPECT_TRUE(form->Points.visible());
    EXPECT_FALSE(form->Form.visible()) << "the event loop shows the main window";
}

TEST_F(StartupTest, TheWindowTakesTheSizeOfTheFaceBackground) {
    create();
    if (form->face.empty()) GTEST_SKIP() << "no face pictures in the assets folder yet";
    EXPECT_EQ(form->Form.bounds().w, form->face.width);
    EXPECT_EQ(form->Form.bounds().h, form->face.height);
}

TEST_F(StartupTest, TheNineClickableControlsGetTheHandCursor) {
    create();
    std::vector<std::string> hands;
    for (Control* c : form->VisualControls())
        if (c->cursor() == CursorShape::Hand) hands.push_back(c->name());
    std::sort(hands.begin(), hands.end());
    EXPECT_EQ(hands, (std::vector<std::string>{"Buzz", "DonNon", "DonOk", "DonOui", "Image1",
                                               "Image10", "Image12", "Image17", "Image2"}));
}

TEST_F(StartupTest, TicksWaitUntilStartUpHasReturnedAndNoStartUpBoxHoldsThemBack) {
    constructWithoutFacePicture();
    form->JvTimer1Timer();
    EXPECT_EQ(clock.reads, 0);
    EXPECT_EQ(alphaForm.presentCount, 0);

    // The picture's error box comes once the start-up's steps are done; the ticks that
    // fall due while it is open run, so the alarm is never held back by it.
    int boxes = 0;
    int ticksDuringBox = 0;
    dialogs.whileBoxOpen = [&](const ShownBox&) {
        ++boxes;
        const int before = form->TickCount();
        form->JvTimer1Timer();
        ticksDuringBox += form->TickCount() - before;
    };
    form->FormCreate();
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(ticksDuringBox, 1);
    EXPECT_EQ(dialogs.boxes,
              (std::vector<ShownBox>{{"Dorvane", "Erreur format PNG (fondpng)", BoxIcon::None}}));
}

TEST_F(StartupTest, AnErrorInsideStartUpIsShownAndTheClockRunsOn) {
    constructWithoutFacePicture();
    bool thrown = false;
    dialogs.whileBoxOpen = [&](const ShownBox&) {
        if (thrown) return;
        thrown = true;
        throw std::runtime_error("The box could not be shown");
    };
    create();
    ASSERT_FALSE(dialogs.boxes.empty());
    EXPECT_EQ(dialogs.boxes.back(),
              (ShownBox{"Dorvane", "The box could not be shown.", BoxIcon::Error}));
    EXPECT_TRUE(form->Created());
    form->JvTimer1Timer();
    EXPECT_EQ(form->TickCount(), 1);
}

// --- a first start, and a key that cannot be made

// The start reads and does not write: the key is made once the clock is up (its first tick).
TEST_F(StartupTest, AMissingKeyIsCreatedWithTheFirstValuesAndStartsFromThem) {
    settings.values.clear();
    settings.keyExists = false;
    create();
    EXPECT_EQ(settings.creates, 0);
    EXPECT_TRUE(settings.writes.empty());
    EXPECT_EQ(place(), (Point{821, 591})) << "the first values are in effect already";
    tick();
    EXPECT_EQ(settings.creates, 1);
    EXPECT_EQ(warnings(), 0);
    EXPECT_EQ(settings.text("Heure"), "08");
    EXPECT_EQ(settings.text("Minutes"), "00");
    EXPECT_EQ(settings.text("Couleur"), "Marine");
    EXPECT_EQ(settings.text("Son"), programPath("alarm.mp3"));
    EXPECT_EQ(settings.text("Décalage"), "54") << "created at 57, counted down by this start";
    EXPECT_EQ(settings.text("Position"), "Automatique");
    EXPECT_EQ(settings.text("Bouton"), "Affiché");
    EXPECT_EQ(settings.values.size(), 12u);
    EXPECT_EQ(form->SoundPath(), programPath("alarm.mp3"));
    EXPECT_TRUE(form->AquaBlue1.checked());
    EXPECT_EQ(place(), (Point{821, 591}));
    EXPECT_EQ(form->AlarmArmed(), 0);
}

TEST_F(StartupTest, AKeyThatCannotBeCreatedStartsFromTheFirstValuesWithoutABox) {
    settings.values.clear();
    settings.keyExists = false;
    settings.createFails = true;
    start();
    EXPECT_EQ(settings.creates, 1);
    EXPECT_EQ(warnings(), 0);
    EXPECT_EQ(notices(), 0) << "the first save that finds no key tells of it";
    EXPECT_EQ(form->AlarmDigits(), Digits("0800"));
    EXPECT_EQ(place(), (Point{821, 591}));
    EXPECT_EQ(form->SoundPath(), programPath("alarm.mp3"));
    EXPECT_TRUE(form->AquaBlue1.checked());
    EXPECT_FALSE(form->Don.visible());
}

// Values that cannot be read cost only themselves: one warning that does not wait, given
// once the clock is up, and the next save writes what the clock uses instead.
TEST_F(StartupTest, UnreadableValuesWarnOnceWithoutWaitingAfterTheFaceShows) {
    settings["Alarme"] = "Activée";
    settings["Minutes"] = "45";
    for (const char* name : {"Heure", "Couleur", "Son", "Bouton", "Décalage"})
        settings.store(name, StoredValue::Status::OtherType);
    bool faceShownFirst = false;
    const int before = alphaForm.presentCount;
    construct();
    create();
    faceShownFirst = alphaForm.presentCount > before;
    EXPECT_EQ(notices(), 0) << "told once the clock is up";
    tick();
    EXPECT_EQ(warnings(), 0) << "no box waits";
    ASSERT_EQ(notices(), 1);
    EXPECT_TRUE(faceShownFirst);
    EXPECT_NE(dialogs.notices[0].text.find("Erreur de lecture"), std::string::npos);
    EXPECT_EQ(desktop.beeps, std::vector<Beep>{Beep::Default});
    EXPECT_EQ(process.errors.size(), 1u);
    EXPECT_EQ(form->AlarmArmed(), 1) << "what could be read is used";
    EXPECT_EQ(form->AlarmDigits(), Digits("0845"));
    EXPECT_TRUE(alphaForm.visible);

    form->SaveAndQuit();
    EXPECT_EQ(settings.text("Heure"), "08");
    EXPECT_EQ(settings.text("Couleur"), "Marine");
    EXPECT_EQ(settings.text("Bouton"), "Affiché");
    EXPECT_EQ(settings.text("Décalage"), "57") << "the counter starts its round again";
    EXPECT_EQ(settings.values["Décalage"].status, StoredValue::Status::Text);
    EXPECT_EQ(notices(), 1);
}

// Lines of the settings file that could not be read: told once, without waiting, once the
// clock is up, on the error output too; alone, or after a value that could not be read.
TEST_F(StartupTest, UnreadableLinesAreToldOnceWithoutWaiting) {
    const std::string lines =
        "Lines 4 and 9 of the settings file could not be read. They are kept in the file as "
        "comments and have no effect.";
    for (const bool valueFails : {false, true}) {
        SCOPED_TRACE(valueFails ? "with a value that cannot be read" : "alone");
        form.reset();
        dialogs.notices.clear();
        process.errors.clear();
        desktop.beeps.clear();
        settings.unreadable = {4, 9};
        settings["Alarme"] = "Activée";
        if (valueFails) settings.store("Heure", StoredValue::Status::OtherType);
        construct();
        start();
        EXPECT_EQ(warnings(), 0) << "no box waits";
        ASSERT_EQ(notices(), 1);
        EXPECT_EQ(dialogs.notices[0].caption, "Warning");
        const std::string& text = dialogs.notices[0].text;
        EXPECT_EQ(text.substr(text.size() - lines.size()), lines) << text;
        EXPECT_EQ(text.find("Erreur de lecture") != std::string::npos, valueFails) << text;
        ASSERT_FALSE(process.errors.empty());
        EXPECT_EQ(process.errors.back(), lines);
        EXPECT_EQ(process.errors.size(), valueFails ? 2u : 1u);
        EXPECT_EQ(desktop.beeps, std::vector<Beep>{Beep::Default});
        EXPECT_EQ(form->AlarmArmed(), 1) << "what could be read is used";
        form->SaveAndQuit();
        EXPECT_EQ(notices(), 1) << "told once";
    }
}

// Places beyond what a screen coordinate holds are cut to it before any arithmetic.
TEST_F(StartupTest, AStoredPlaceIsCutToScreenCoordinates) {
    struct Case {
        const char* haut;
        const char* gauche;
        Point expected;
    };
    const Case cases[] = {
        {"-50", "900", {900, -50}},
        {"2147483647", "2147483647", {821, 591}},  // wholly off: the corner
        {"-2147483648", "100", {821, 591}},
        {"32767", "-32768", {821, 591}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.haut << " " << c.gauche);
        form.reset();
        settings["Position"] = "Libre";
        settings["Haut"] = c.haut;
        settings["Gauche"] = c.gauche;
        create();
        EXPECT_EQ(place(), c.expected);
    }
    form.reset();
    settings["Haut"] = "2147483647";
    settings["Gauche"] = "5";
    desktop.screenRects = {{0, 0, 1024, 40000}};
    create();
    EXPECT_EQ(place(), (Point{5, 32767}));
}

}  // namespace
}  // namespace dorvane::testing
