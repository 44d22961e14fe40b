// Choosing a colour theme from the menu: check marks, hidden controls, the
// copies into the slots, and the next tick that shows the new dress.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/form_fixture.h"

namespace dorvane::testing {
namespace {

// Clicks theme items in the menu and checks the two stages of a change. The click moves the check
// mark, hides themed controls, copies the theme's pictures into the slots and saves the choice;
// the next tick shows the controls again and presents the face. The tests therefore call create()
// first, then click, then tick, and look at the form between those steps. Other tests hold what a
// change must leave alone: a ringing alarm, the large digits and the colon's bounds. A table of
// small headers checks how a picture's size is read.
class ThemeSelectionTest : public FormFixture {
  protected:
    std::vector<MenuItem*> themeItems() { return form->Couleurdelcran1.children(); }
    // Returns a list rather than one name, so that no checked item or two of them fail the
    // comparison as well as a wrong one.
    std::vector<std::string> checkedThemes() {
        std::vector<std::string> names;
        for (MenuItem* item : themeItems())
            if (item->checked()) names.push_back(item->name());
        return names;
    }
    // Records visibility and picture changes of the themed controls, in order.
    void watch(std::vector<std::string>& log) {
        // The log follows the order in which the form changes the controls, not the order of this
        // list. The callback holds the log by reference, so the log must outlive the changes being
        // watched.
        for (Control* c : std::initializer_list<Control*>{
                 &form->Image9, &form->Image8, &form->LedOn, &form->Points, &form->Image2}) {
            watches.push_back(c->addObserver([&log](Control& control, Property p) {
                if (p == Property::Visible) log.push_back(control.name() + " visible");
                if (p == Property::Picture) log.push_back(control.name() + " picture");
            }));
        }
    }
    // Keeps what addObserver returns beyond the call to watch(). As a member of the derived class
    // it is destroyed before the form held by the base fixture.
    std::vector<Subscription> watches;
};

TEST_F(ThemeSelectionTest, EachItemChecksItselfAloneAndFillsTheSlotsWithItsPictures) {
    create();
    const char* words[] = {"Marine", "Pomme", "Grenadine", "Ambre", "Violette", "Anthracite"};
    // One row number indexes the menu items, the loaded themes and the stored words, so the three
    // orders must agree: row 3 is the fourth menu item, themes[3] and "Ambre".
    for (std::size_t row = 0; row < 6; ++row) {
        MenuItem* item = themeItems()[row];
        SCOPED_TRACE(item->name());
        item->onClick();
        EXPECT_EQ(checkedThemes(), std::vector<std::string>{item->name()});
        const ThemePictures& theme = Faces().themes[row].pictures();
        EXPECT_EQ(form->Image8.picture(), theme.face);
        EXPECT_EQ(form->Image9.picture(), theme.panel);
        EXPECT_EQ(form->LedOn.picture(), theme.led);
        EXPECT_EQ(form->Image2.picture(), theme.alarmSwitch);
        EXPECT_EQ(form->Points.picture(), theme.colon);
        EXPECT_EQ(form->Laa.items, theme.laa.items);
        EXPECT_EQ(form->Lbb.items, theme.lbb.items);
        EXPECT_EQ(form->Lcc.items, theme.lcc.items);
        EXPECT_EQ(form->Ldd.items, theme.ldd.items);
        // A tick leaves the minute's last digit here, 0 to 9. No minute matches 99, so the next
        // tick has to draw the face even within the same minute.
        EXPECT_EQ(form->LastMinuteDigit(), 99);

        settings.writes.clear();
        // The same form goes on to the next row, so it must still take clicks after this call.
        form->SaveAndQuit();
        EXPECT_EQ(settings.text("Couleur"), words[row]);
    }
}

TEST_F(ThemeSelectionTest, HidesThenCopiesInOrderAndLeavesTheFaceToTheNextTick) {
    at("07:29:10");
    create();
    std::vector<std::string> log;
    // Watching starts after create(), which keeps start-up's own changes out of the log.
    watch(log);
    const int presents = alphaForm.presentCount;
    form->Violette1.onClick();
    // Both controls are hidden before the first picture is copied. LedOn has no "visible" entry
    // because the alarm is disarmed and the LED was hidden already.
    EXPECT_EQ(log, (std::vector<std::string>{"Points visible", "Image2 visible", "Image9 picture",
                                             "Image8 picture", "LedOn picture", "Points picture",
                                             "Image2 picture"}));
    EXPECT_EQ(alphaForm.presentCount, presents) << "the handler neither composes nor presents";
    EXPECT_EQ(settings.text("Couleur"), "Violette") << "the choice is saved at once";

    // One second leads from 07:29:10 to 07:29:11, so the extra present comes from the theme change
    // and not from a new minute.
    runFor(1);  // still 07:29
    EXPECT_EQ(alphaForm.presentCount, presents + 1);
    EXPECT_EQ(alphaForm.lastPresented, expectedFace("0729", "0800"));
    EXPECT_TRUE(form->Points.visible());
    EXPECT_TRUE(form->Image2.visible());
    EXPECT_FALSE(form->LedOn.visible()) << "disarmed: the LED stays hidden";
    EXPECT_TRUE(form->Points.animate());
}

TEST_F(ThemeSelectionTest, WhileArmedTheLedComesBackWithTheNewPicture) {
    settings["Alarme"] = "Activée";
    create();
    form->Ambre1.onClick();
    // The click hides the LED even while armed; it is the tick that shows it again, by then with
    // the new picture.
    EXPECT_FALSE(form->LedOn.visible());
    tick();
    EXPECT_TRUE(form->LedOn.visible());
    EXPECT_EQ(form->LedOn.picture(), Faces().themes[3].pictures().led);
}

TEST_F(ThemeSelectionTest, ChoosingTheCurrentThemeAgainRepeatsEveryStep) {
    create();
    const int presents = alphaForm.presentCount;
    // A click on the item already checked must not be skipped as no change: it hides the controls
    // again and makes the next tick present once more.
    form->AquaBlue1.onClick();
    EXPECT_FALSE(form->Points.visible());
    EXPECT_FALSE(form->Image2.visible());
    EXPECT_EQ(checkedThemes(), std::vector<std::string>{"AquaBlue1"});
    tick();
    EXPECT_EQ(alphaForm.presentCount, presents + 1);
}

TEST_F(ThemeSelectionTest, TheStopIndicatorBelongsToNoTheme) {
    const std::string sound = programFile("wake.wav");
    settings["Alarme"] = "Activée";
    settings["Heure"] = "07";
    settings["Minutes"] = "30";
    settings["Son"] = sound;
    at("07:29:59");
    create();
    // Goes from 07:29:59 to 07:30:00, where the alarm rings and the stop indicator appears.
    runFor(1);
    ASSERT_TRUE(form->Buzz.visible());
    // A copy, so that a picture replaced by the theme change would differ from it.
    const Picture indicator = form->Buzz.picture();
    form->Cendres1.onClick();
    EXPECT_TRUE(form->Buzz.visible());
    EXPECT_EQ(form->Buzz.picture(), indicator);
    EXPECT_TRUE(alarmDevice.isPlaying());
}

TEST_F(ThemeSelectionTest, TheLargeDigitsAreTheSameInEveryTheme) {
    create();
    // make_tuple copies the four lists, so the later comparison is with their state before the two
    // clicks.
    const auto before =
        std::make_tuple(form->LA.items, form->LB.items, form->LC.items, form->LD.items);
    form->Grenadine1.onClick();
    form->Pomme1.onClick();
    EXPECT_EQ(std::make_tuple(form->LA.items, form->LB.items, form->LC.items, form->LD.items),
              before);
    EXPECT_EQ(form->LA.items, Faces().LA.items);
}

// The colon keeps its place and takes the size of its animation (12 x 32) in every
// theme, from start-up on.
TEST_F(ThemeSelectionTest, TheColonTakesTheSizeOfItsAnimation) {
    create();
    const Rect colon{73, 37, 12, 32};
    // Checked before any click too, since start-up has to size the colon by itself.
    EXPECT_EQ(form->Points.bounds(), colon);
    for (MenuItem* item : themeItems()) {
        SCOPED_TRACE(item->name());
        item->onClick();
        EXPECT_EQ(form->Points.bounds(), colon);
    }
}

// What a picture file says of its size: tiny headers, and bytes that say nothing.
TEST(PictureSize, FromThePngHeaderOrTheGifScreen) {
    // Takes the bytes by value, so moving them leaves png and gif whole for the cut-short cases
    // below.
    auto picture = [](Picture::Format format, std::vector<std::uint8_t> bytes) {
        Picture p;
        p.format = format;
        p.bytes = std::move(bytes);
        return p;
    };
    // 24 bytes, ending just after the height. Width and height are the last two four-byte numbers,
    // high byte first: 202 and 140.
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13,
                                     'I',  'H', 'D', 'R', 0,    0,    0,    202,  0, 0, 0, 140};
    std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 12, 0, 32, 0};
    // GIF sizes have the low byte first: 0x2C + 1 * 256 = 300 and 1 + 1 * 256 = 257. A reader that
    // used only the low bytes would give 44 and 1.
    std::vector<std::uint8_t> wideGif = {'G', 'I', 'F', '8', '9', 'a', 0x2C, 0x01, 0x01, 0x01};
    const struct {
        const char* name;
        Picture picture;
        int width, height;
    } cases[] = {
        {"PNG", picture(Picture::Format::Png, png), 202, 140},
        {"GIF", picture(Picture::Format::Gif, gif), 12, 32},
        {"GIF, both bytes of each size", picture(Picture::Format::Gif, wideGif), 300, 257},
        {"PNG cut short", picture(Picture::Format::Png, {png.begin(), png.end() - 1}), 0, 0},
        {"GIF cut short", picture(Picture::Format::Gif, {gif.begin(), gif.end() - 1}), 0, 0},
        {"GIF of no size",
         picture(Picture::Format::Gif, {'G', 'I', 'F', '8', '9', 'a', 0, 0, 32, 0}), 0, 0},
        {"no picture", Picture{}, 0, 0},
    };
    // A size is given whole or not at all: a GIF of width 0 and height 32 yields 0 x 0, as does a
    // header one byte short.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureSize size = SizeOf(c.picture);
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
    }
}

// A theme's pictures are read from its folder when it is first chosen: pictures broken on
// disk after the start are told by the first face in that theme, each once.
TEST_F(ThemeSelectionTest, AThemeChangeReadsNoFile) {
    if (Faces().LA.items.at(0).empty()) GTEST_SKIP() << "no assets under " << DORVANE_ASSETS_DIR;
    // Works on a copy, because the test damages the files.
    TempDir assets;
    std::filesystem::copy(DORVANE_ASSETS_DIR, assets.path(),
                          std::filesystem::copy_options::recursive);
    // The form is built on the copied folder before create(), which then starts this one.
    form = std::make_unique<TForm1>(ports, LoadFaceAssets(assets.path().string()), Ui(), sites);
    at("07:29:00");
    create();

    // The theme's folder broken while the clock runs (an upgrade half done): the pictures
    // read at start are the ones shown.
    assets.write("themes/Pomme/face.png", "\x89PNG\r\n\x1a\n broken");
    // Both files are spoiled after create() but before the first click on Pomme, so the picture
    // checked below must have been read before that.
    std::filesystem::remove(assets.file("themes/Pomme/Lbb/8.png"));
    form->Pomme1.onClick();
    tick();
    EXPECT_TRUE(dialogs.boxes.empty());
    // The expected bytes come from the original folder, as the copy's face.png has been
    // overwritten.
    EXPECT_EQ(form->Image8.picture().bytes,
              LoadPictureFile(std::string(DORVANE_ASSETS_DIR) + "/themes/Pomme/face.png").bytes);
}

}  // namespace
}  // namespace dorvane::testing
