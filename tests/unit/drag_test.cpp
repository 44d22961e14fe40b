// A press on the face: the drag picture, the loop that follows the cursor,
// the drop that puts both windows together, the sound and the date balloon.
#include <gtest/gtest.h>

#include "desktop/drag_picture.h"
#include "face/shown_pixels.h"
#include "support/form_fixture.h"

namespace dorvane::testing {
namespace {

// Presses the face and follows the whole drag: the picture built for it, the loop, the drop, the
// sound and the balloon. A left press runs the loop to its end inside onMouseDown, so the tests
// steer it from the onProcessMessages hook, which gets the pass number counted from 1. The hook
// moves the cursor and must in the end release the button, or the loop would not finish; tests of
// a plain click clear leftDown beforehand. Afterwards the recorded moves, pictures and balloons
// are compared. The first tests check the picture alone, on rows of pixels built by this helper.
Bitmap OnePixelRow(std::initializer_list<std::array<std::uint8_t, 4>> pixels) {
    Bitmap b(static_cast<int>(pixels.size()), 1);
    int x = 0;
    for (const auto& p : pixels) {
        std::copy(p.begin(), p.end(), b.pixel(x++, 0));
    }
    return b;
}

// The screenshot's alpha alone decides. At 0 the face pixel stays with its own alpha; at anything
// above, even 1, the control's pixel wins and gets alpha 240. The last pixel is opaque black and
// still counts as shown, so a colour of zero does not mean empty.
TEST(DragPicture, EveryPixelTheWindowShowsIsWrittenUnscaledAtTheOpaqueThreshold) {
    // B, G, R, A
    const Bitmap face =
        OnePixelRow({{10, 20, 30, 40}, {1, 2, 3, 250}, {0, 0, 0, 0}, {9, 9, 9, 100}});
    const Bitmap shot =
        OnePixelRow({{200, 100, 50, 0}, {200, 100, 50, 255}, {7, 8, 9, 1}, {0, 0, 0, 255}});
    const Bitmap drag = BuildDragPicture(face, shot);
    EXPECT_EQ(drag,
              OnePixelRow({{10, 20, 30, 40}, {200, 100, 50, 240}, {7, 8, 9, 240}, {0, 0, 0, 240}}));
}

// The result has the face's size. A shorter screenshot leaves the remaining face pixels as they
// are, and a longer one has its extra pixels ignored.
TEST(DragPicture, TheLoopRunsOverTheFace) {
    const Bitmap face = OnePixelRow({{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}});
    EXPECT_EQ(BuildDragPicture(face, OnePixelRow({{5, 5, 5, 255}})),
              OnePixelRow({{5, 5, 5, 240}, {2, 2, 2, 2}, {3, 3, 3, 3}}));
    EXPECT_EQ(
        BuildDragPicture(OnePixelRow({{1, 1, 1, 1}}), OnePixelRow({{0, 0, 0, 0}, {5, 5, 5, 255}})),
        OnePixelRow({{1, 1, 1, 1}}));
}

class DragTest : public FormFixture {
  protected:
    void SetUp() override {
        // The form must exist before the pointer is set, as the grab offset used below, 79 and 59,
        // is measured from where creation put the clock.
        create();
        // The clock at its corner, 821, 591; the pointer grabs it 79, 59 inside.
        desktop.cursor = {900, 650};
        // The button stays down until a test's hook lets it go.
        desktop.leftDown = true;
    }
    // The place of the face window itself; the tests compare it with the main window's bounds,
    // since the two must agree after a drop.
    Point alphaAt() const { return {alphaForm.bounds().x, alphaForm.bounds().y}; }
};

TEST_F(DragTest, AnotherButtonOnlyRaisesTheMainWindow) {
    // leftDown is still true from SetUp here, so it is the button passed in, not the button state,
    // that keeps the drag from starting.
    for (MouseButton b : {MouseButton::Right, MouseButton::Middle}) {
        form->Form.onMouseDown(b);
    }
    EXPECT_EQ(mainWindow.raises, 2);
    EXPECT_EQ(mainWindow.snapshots, 0);
    EXPECT_TRUE(alphaForm.moves.empty());
    EXPECT_TRUE(balloon.shown.empty());
    EXPECT_TRUE(desktop.cursorOverrides.empty());
}

TEST_F(DragTest, TheClockFollowsTheCursorAndBothWindowsEndTogether) {
    std::vector<Point> seenDuringLoop;
    desktop.onProcessMessages = [&](int pass) {
        EXPECT_FALSE(form->Form.visible()) << "the main window is hidden while dragging";
        EXPECT_TRUE(alphaForm.visible);
        // Recorded before the cursor is changed, so each entry is the place set for the cursor of
        // the pass before.
        seenDuringLoop.push_back(alphaAt());
        if (pass == 1) desktop.cursor = {950, 700};
        if (pass == 2) desktop.cursor = {600, 300};
        if (pass == 3) desktop.leftDown = false;
    };
    form->Form.onMouseDown(MouseButton::Left);

    // The grab offset is 79, 59. The cursor at 950, 700 gives 871, 641, and at 600, 300 gives 521,
    // 241.
    EXPECT_EQ(seenDuringLoop, (std::vector<Point>{{821, 591}, {871, 641}, {521, 241}}));
    EXPECT_EQ(
        alphaForm.moves,
        (std::vector<Point>{
            {821, 591}, {821, 591}, {871, 591}, {871, 641}, {521, 641}, {521, 241}, {521, 241}}))
        << "left first, then top, on every pass; the drop asks for the whole place once more";
    // One pause of 10 in each of the three passes, the last one included.
    EXPECT_EQ(desktop.sleeps, (std::vector<int>{10, 10, 10}));
    EXPECT_EQ(alphaAt(), (Point{521, 241}));
    EXPECT_EQ(form->Form.bounds().x, 521);
    EXPECT_EQ(form->Form.bounds().y, 241);
    EXPECT_EQ(form->Form.bounds().w, alphaForm.bounds().w);
    EXPECT_TRUE(form->Form.visible());
    // The drag cursor must be taken back at the drop, or it would stay on after the drag.
    EXPECT_EQ(desktop.cursorOverrides,
              (std::vector<CursorShape>{CursorShape::SizeAll, CursorShape::Default}));
    EXPECT_EQ(mainWindow.raises, 1);
}

TEST_F(DragTest, TheClockLandsWhereTheButtonWasReleased) {
    // The last pointer move comes between the loop's reading and its button check:
    // the drop still follows it.
    desktop.onProcessMessages = [&](int pass) {
        if (pass == 1) desktop.cursor = {950, 700};
        // The cursor moves and the button is released in the same pass, so no further pass can
        // follow the move; only a fresh reading at the drop gives 1000 - 79 = 921 and 720 - 59 =
        // 661.
        if (pass == 2) {
            desktop.cursor = {1000, 720};
            desktop.leftDown = false;
        }
    };
    form->Form.onMouseDown(MouseButton::Left);
    EXPECT_EQ(alphaAt(), (Point{921, 661}));
    EXPECT_EQ(form->Form.bounds().x, 921);
    EXPECT_EQ(form->Form.bounds().y, 661);
    const Rect r = form->Form.bounds();
    ASSERT_EQ(balloon.shown.size(), 1u);
    // The balloon points from the final place, not from the one of the last pass.
    EXPECT_EQ(balloon.shown[0].stem, (Point{921 + r.w / 2, 661 + r.h}));
}

TEST_F(DragTest, APressHandledLateKeepsThePressedPointUnderThePointer) {
    // The pointer went on 40, 30 between the press and its handler.
    desktop.press = Point{900, 650};
    desktop.cursor = {940, 680};
    desktop.onProcessMessages = [&](int pass) {
        if (pass == 1) desktop.cursor = {1000, 700};
        if (pass == 2) desktop.leftDown = false;
    };
    form->Form.onMouseDown(MouseButton::Left);
    // 940 - 79 = 861. The left edge is set before the top, so the first move still has the old top
    // of 591.
    EXPECT_EQ(alphaForm.moves.front(), (Point{861, 591})) << "the first pass follows at once";
    EXPECT_EQ(alphaAt(), (Point{921, 641}));
    EXPECT_EQ(form->Form.bounds().x, 921);
    EXPECT_EQ(form->Form.bounds().y, 641);
}

TEST_F(DragTest, TheDragStartsFromWhereAlphaFormReallyIs) {
    // AlphaForm lies elsewhere than the model says (moved before the model heard of it):
    // a click leaves the clock where it is seen, a drag moves it from there.
    alphaForm.rect.x = 100;
    alphaForm.rect.y = 120;
    desktop.cursor = {150, 160};
    desktop.onProcessMessages = [&](int pass) {
        if (pass == 1) desktop.cursor = {170, 190};
        if (pass == 2) desktop.leftDown = false;
    };
    form->Form.onMouseDown(MouseButton::Left);
    // The offset is 150 - 100 = 50 and 160 - 120 = 40, so the cursor at 170, 190 puts the clock at
    // 120, 150.
    EXPECT_EQ(alphaAt(), (Point{120, 150}));
    EXPECT_EQ(form->Form.bounds().x, 120);
    EXPECT_EQ(form->Form.bounds().y, 150);
}

TEST_F(DragTest, AMoveByTheDesktopOfEitherWindowMovesTheWholeClock) {
    struct Case {
        const char* what;
        bool alphaMoved;  // else the main window
        Point to;
    };
    const Case cases[] = {
        {"the face moved by the window manager", true, {100, 50}},
        {"the controls moved by the window manager", false, {300, 400}},
        {"the face pushed partly off the screen", true, {-60, 700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A move by the desktop may change the place only, so the size is kept for comparison.
        const Rect size = form->Form.bounds();
        alphaForm.moves.clear();
        if (c.alphaMoved) {
            alphaForm.moveByDesktop(c.to);
        } else {
            mainWindow.moveByDesktop(c.to);
        }
        EXPECT_EQ(form->Form.bounds(), (Rect{c.to.x, c.to.y, size.w, size.h}));
        EXPECT_EQ(alphaAt(), c.to);
        // When the face was moved it is already in place, and asking it to move again would be one
        // request too many. When the main window was moved, the face has to follow with a single
        // move.
        EXPECT_EQ(alphaForm.moves.size(), c.alphaMoved ? 0u : 1u);
    }
    // A drag then starts from the new place: the click leaves the clock there.
    desktop.cursor = {-10, 720};
    desktop.leftDown = false;
    form->Form.onMouseDown(MouseButton::Left);
    // The place partly off the screen is kept; a click does not pull the clock back in.
    EXPECT_EQ(alphaAt(), (Point{-60, 700}));
    EXPECT_EQ(form->Form.bounds().x, -60);
    EXPECT_EQ(form->Form.bounds().y, 700);
}

TEST_F(DragTest, MovesReportedDuringTheDragAreTheDragsOwn) {
    desktop.onProcessMessages = [&](int pass) {
        if (pass == 1) {
            // Outside a drag this notice would carry the main window along, as the test before
            // shows. During the loop it must be ignored.
            alphaForm.moveByDesktop({5, 5});  // a late notice of some earlier place
            EXPECT_EQ(form->Form.bounds().x, 821) << "the hidden main window stays put";
            desktop.cursor = {950, 700};
        }
        if (pass == 2) desktop.leftDown = false;
    };
    form->Form.onMouseDown(MouseButton::Left);
    // The notice of 5, 5 has no effect on the offset: 950 - 79 = 871 and 700 - 59 = 641.
    EXPECT_EQ(alphaAt(), (Point{871, 641}));
    EXPECT_EQ(form->Form.bounds().x, 871);
    EXPECT_EQ(form->Form.bounds().y, 641);
}

TEST_F(DragTest, TheMovingPictureCarriesTheControlsAndTheDropPutsThePlainFaceBack) {
    if (form->face.empty()) GTEST_SKIP() << "no face pictures in the assets folder yet";
    // The snapshot has the face's size and a single pixel set, so every other pixel of the drag
    // picture must equal the face.
    mainWindow.snapshotPicture = Bitmap(form->face.width, form->face.height);
    std::uint8_t* shown =
        mainWindow.snapshotPicture.pixel(160, 10);  // a pixel of the close picture
    shown[0] = 11, shown[1] = 22, shown[2] = 33, shown[3] = 255;
    desktop.leftDown = false;
    const int before = alphaForm.presentCount;
    form->Form.onMouseDown(MouseButton::Left);

    // One press presents twice: the drag picture first, then the plain face at the drop. The drag
    // picture is therefore the last but one.
    ASSERT_EQ(alphaForm.presentCount, before + 2);
    const Bitmap& drag = alphaForm.presented[alphaForm.presented.size() - 2];
    Bitmap expected = form->face;
    std::uint8_t* p = expected.pixel(160, 10);
    p[0] = 11, p[1] = 22, p[2] = 33, p[3] = 240;
    EXPECT_EQ(drag, expected);
    EXPECT_EQ(alphaForm.lastPresented, form->face);
}

// A pixel a control covers only partly (a text edge) shows over the face beneath it.
TEST_F(DragTest, APartlyCoveredPixelIsBlendedOverTheFaceBeneath) {
    if (form->face.empty()) GTEST_SKIP() << "no face pictures in the assets folder yet";
    mainWindow.snapshotPicture = Bitmap(form->face.width, form->face.height);
    std::uint8_t* shown = mainWindow.snapshotPicture.pixel(100, 50);
    // Alpha 128 covers about half. The colour is already scaled by it, so the blend adds the 60 as
    // it is.
    shown[0] = 60, shown[1] = 60, shown[2] = 60, shown[3] = 128;
    desktop.leftDown = false;
    form->Form.onMouseDown(MouseButton::Left);

    const Bitmap& drag = alphaForm.presented[alphaForm.presented.size() - 2];
    std::uint8_t under[3];
    // Face pixels are stored scaled by their alpha; the blend needs the colour before that
    // scaling.
    StraightColour(form->face.pixel(100, 50), under);
    const std::uint8_t* p = drag.pixel(100, 50);
    // The face counts for 255 - 128 = 127 parts of 255, and adding 127 before the division rounds
    // to the nearest. A face channel of 200 adds 25527 / 255 = 100 and gives 160; the sum is
    // capped at 255.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(p[k], std::min(255, 60 + (under[k] * 127 + 127) / 255)) << "channel " << k;
    EXPECT_EQ(p[3], 240);
}

TEST_F(DragTest, AClickWithoutMovementRunsTheWholeSequenceInPlace) {
    desktop.leftDown = false;
    form->Form.onMouseDown(MouseButton::Left);
    EXPECT_EQ(desktop.processMessagesCalls, 1) << "the loop runs at least once";
    EXPECT_EQ(alphaAt(), (Point{821, 591}));
    EXPECT_EQ(form->Form.bounds().x, 821);
    EXPECT_EQ(form->Form.bounds().y, 591);
    EXPECT_EQ(balloon.shown.size(), 1u);
}

TEST_F(DragTest, ThePressReachesTheSameHandlerThroughAlphaForm) {
    desktop.leftDown = false;
    // The left press raises the main window once and the right press once more, which makes the
    // two raises below, while the balloon count stays at one.
    alphaForm.press(MouseButton::Left);
    EXPECT_EQ(balloon.shown.size(), 1u);
    alphaForm.press(MouseButton::Right);
    EXPECT_EQ(mainWindow.raises, 2);
    EXPECT_EQ(balloon.shown.size(), 1u);
}

TEST_F(DragTest, TheBalloonShowsTodaysDateUnderTheMiddleOfTheWindow) {
    desktop.leftDown = false;
    // Set after the form was created, so the date must be read at the press.
    clock.set(2026, 12, 14, 9, 15, 0);
    form->Form.onMouseDown(MouseButton::Left);
    ASSERT_EQ(balloon.shown.size(), 1u);
    const BalloonRequest& b = balloon.shown[0];
    EXPECT_EQ(b.title, "Today");
    EXPECT_EQ(b.text, "Monday 14 December 2026");
    EXPECT_EQ(b.icon, BalloonIcon::Information);
    const Rect r = form->Form.bounds();
    EXPECT_EQ(b.stem, (Point{r.x + r.w / 2, r.y + r.h}));
    EXPECT_EQ(b.avoid, r) << "the balloon never covers the clock";
    EXPECT_EQ(b.timeoutMs, 5000);
    EXPECT_TRUE(b.closeButton);

    form->Form.onMouseDown(MouseButton::Left);
    EXPECT_EQ(balloon.shown.size(), 2u) << "a second click shows a new balloon";

    // At 2 x the clock shows twice its units' size from the same corner.
    desktop.ratio = 2.0;
    form->Form.onMouseDown(MouseButton::Left);
    ASSERT_EQ(balloon.shown.size(), 3u);
    // Half of the doubled width is r.w, so the stem lies r.w to the right of the corner. A clock
    // of 202 by 140 at 821, 591 gives 1023, 871.
    EXPECT_EQ(balloon.shown[2].stem, (Point{r.x + r.w, r.y + 2 * r.h}));
    EXPECT_EQ(balloon.shown[2].avoid, (Rect{r.x, r.y, 2 * r.w, 2 * r.h}));
}

TEST_F(DragTest, WithNoChimeOfItsOwnTheSoundPlaysOnlyFromTheWorkingDirectory) {
    desktop.leftDown = false;
    TempDir elsewhere;
    {
        // The first press finds no file and stays silent, the second finds the one written in
        // between, so the look-up is made at each press and not remembered.
        ScopedCwd cwd(elsewhere.path());
        form->Form.onMouseDown(MouseButton::Left);
        EXPECT_TRUE(desktop.asyncSounds.empty());
        elsewhere.write("Infobulle.wav");
        form->Form.onMouseDown(MouseButton::Left);
    }
    EXPECT_EQ(desktop.asyncSounds, std::vector<std::string>{"Infobulle.wav"});
    EXPECT_EQ(balloon.shown.size(), 2u) << "the balloon shows either way";
}

TEST_F(DragTest, ATickDuringTheDragPresentsThePlainFace) {
    at("12:00:59");
    int presentsAtTick = 0;
    desktop.onProcessMessages = [&](int pass) {
        if (pass == 1) {
            runFor(1);  // 12:01: a new face
            // Noted inside the hook, because the drop presents once more afterwards and would hide
            // the tick's own picture.
            presentsAtTick = alphaForm.presentCount;
        }
        if (pass == 2) desktop.leftDown = false;
    };
    const int before = alphaForm.presentCount;
    form->Form.onMouseDown(MouseButton::Left);
    EXPECT_EQ(presentsAtTick, before + 2) << "the drag picture, then the tick's face";
    // Counts start at 1 and the list at 0, so this is the picture the tick presented: the new
    // minute's face, without the controls drawn in.
    EXPECT_EQ(alphaForm.presented[presentsAtTick - 1], expectedFace("1201", "0800"));
}

}  // namespace
}  // namespace dorvane::testing
