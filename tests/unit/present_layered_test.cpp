// PresentLayered: what AlphaForm is handed on each kind of desktop, and the
// picture presented again when the desktop starts or stops blending.
#include "app/present_layered.h"

#include <gtest/gtest.h>

#include "face/face_scale.h"
#include "face/shown_pixels.h"
#include "support/form_fixture.h"

namespace dorvane::testing {
namespace {

Bitmap Row(std::initializer_list<std::array<std::uint8_t, 4>> pixels) {
    Bitmap b(static_cast<int>(pixels.size()), 1);
    int x = 0;
    for (const auto& p : pixels) std::copy(p.begin(), p.end(), b.pixel(x++, 0));
    return b;
}

TEST(PresentLayered, EachDesktopGetsThePictureItTakes) {
    // B, G, R, A: a premultiplied edge, an opaque digit pixel (unscaled, brighter than
    // its alpha), a faint pixel.
    const Bitmap picture = Row({{64, 32, 0, 128}, {250, 241, 100, 240}, {5, 6, 7, 100}});
    struct Case {
        const char* desktop;
        bool compositor, colourCut;
        Bitmap handed;
    };
    const Case cases[] = {
        {"blends and saturates (Windows)", true, false, picture},
        {"blends valid premultiplied colour only (X11 compositor)", true, true,
         Row({{64, 32, 0, 128}, {240, 240, 100, 240}, {5, 6, 7, 100}})},
        {"does not blend", false, true,
         Row({{128, 64, 0, 255}, {250, 241, 100, 255}, {0, 0, 0, 0}})},
        {"does not blend, saturating desktop", false, false,
         Row({{128, 64, 0, 255}, {250, 241, 100, 255}, {0, 0, 0, 0}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desktop);
        FakeLayeredWindow window;
        window.compositor = c.compositor;
        window.colourCut = c.colourCut;
        PresentLayered(window, picture);
        ASSERT_EQ(window.presented.size(), 1u);
        EXPECT_EQ(window.presented[0], c.handed);
    }
}

// Between whole scales the face is composed at 2 x and its window is smaller: the window
// gets it reduced to its own size, then suited to the blend; a window as large as the
// picture, or larger either way, gets it as it is.
TEST(PresentLayered, APictureLargerThanTheWindowEachWayIsReducedToIt) {
    Bitmap picture(8, 6);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            std::uint8_t* p = picture.pixel(x, y);
            p[0] = static_cast<std::uint8_t>(30 * x);
            p[1] = static_cast<std::uint8_t>(40 * y);
            p[2] = 200;
            p[3] = static_cast<std::uint8_t>(x < 2 ? 0 : x < 4 ? 120 : 255);
        }
    }
    struct Case {
        const char* what;
        Rect window;
        bool colourCut;
        Bitmap handed;
    };
    const Case cases[] = {
        {"3/4 each way", {10, 20, 6, 5}, false, ScaleDown(picture, 6, 5)},
        {"3/4, X11 compositor", {10, 20, 6, 5}, true, CutColourToAlpha(ScaleDown(picture, 6, 5))},
        {"the same size", {10, 20, 8, 6}, false, picture},
        {"narrower only", {10, 20, 6, 6}, false, picture},
        {"larger", {10, 20, 16, 12}, false, picture},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeLayeredWindow window;
        window.create(c.window);
        window.colourCut = c.colourCut;
        PresentLayered(window, picture);
        ASSERT_EQ(window.presented.size(), 1u);
        EXPECT_EQ(window.presented[0], c.handed);
    }
}

class PresentLayeredForm : public FormFixture {};

TEST_F(PresentLayeredForm, ACompositorThatGoesOrComesGetsTheShownPictureAgain) {
    create();
    if (form->face.empty()) GTEST_SKIP() << "no face pictures in the assets folder yet";
    const int before = alphaForm.presentCount;
    alphaForm.compositor = false;
    alphaForm.changeBlend();
    ASSERT_EQ(alphaForm.presentCount, before + 1);
    EXPECT_EQ(alphaForm.lastPresented, HardEdge(form->face));
    alphaForm.compositor = true;
    alphaForm.colourCut = true;
    alphaForm.changeBlend();
    EXPECT_EQ(alphaForm.lastPresented, CutColourToAlpha(form->face));
}

}  // namespace
}  // namespace dorvane::testing
