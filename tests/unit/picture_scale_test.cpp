// The clock's pictures read at another whole scale while it runs (a desktop whose clock
// moved to a screen of another scale): every picture the start-up put in place takes the new
// one, and the face is composed from them at once.
#include <gtest/gtest.h>

#include "face/face_assets.h"
#include "face/glyph.h"
#include "support/form_fixture.h"

namespace dorvane::testing {
namespace {

class PictureScaleTest : public FormFixture {};

// The face compose-face makes: a theme's pictures at a whole scale, for these digits.
Bitmap FaceAt(int scale, const char* theme, const std::string& time4, const std::string& alarm4) {
    FaceAssets assets = LoadFaceAssets(DORVANE_ASSETS_DIR, scale);
    Bitmap face;
    ComposeFace(ThemeSources(assets, *ThemeRowOfWord(theme)), Digits(time4), Digits(alarm4), face);
    return face;
}

TEST_F(PictureScaleTest, EveryPictureAndTheFaceFollowTheWholeScaleBothWays) {
    settings["Couleur"] = "Pomme";
    settings["Heure"] = "06";
    settings["Minutes"] = "45";
    settings["Démarrage"] = "Automatique";
    at("10:42:05");
    start();
    const Rect bounds = form->Form.bounds();
    ASSERT_EQ(form->face.width, 202);

    for (int scale : {2, 1}) {
        SCOPED_TRACE(scale);
        const UiAssets ui = LoadUiAssets(DORVANE_ASSETS_DIR, scale);
        FaceAssets faces = LoadFaceAssets(DORVANE_ASSETS_DIR, scale);
        const ThemePictures& pomme = faces.themes.at(*ThemeRowOfWord("Pomme")).pictures();
        const int presented = alphaForm.presentCount;
        form->UsePictures(LoadFaceAssets(DORVANE_ASSETS_DIR, scale), ui);

        // The face at once, composed from the new pictures; the window keeps its units.
        const Bitmap want = FaceAt(scale, "Pomme", "1042", "0645");
        ASSERT_EQ(form->face.width, 202 * scale);
        EXPECT_TRUE(form->face.pixels == want.pixels) << "the face differs from compose-face's";
        EXPECT_EQ(alphaForm.presentCount, presented + 1);
        EXPECT_TRUE(form->ShownPicture().pixels == want.pixels);
        EXPECT_EQ(form->Form.bounds(), bounds);
        // The colon, sized by its picture, keeps its box in units (12 x 32 at either scale).
        EXPECT_EQ(form->Points.bounds(), (Rect{73, 37, 12, 32}));
        EXPECT_EQ(form->LastMinuteDigit(), 2);

        // The controls' own pictures, the launch item's (on), the theme's and the digits'.
        const std::pair<const Picture*, const Picture*> pictures[] = {
            {&form->Image1.picture(), &ui.close},
            {&form->Image17.picture(), &ui.menu},
            {&form->Buzz.picture(), &ui.stopIndicator},
            {&form->Image12.picture(), &ui.chooser},
            {&form->Image10.picture(), &ui.preview},
            {&form->Don.picture(), &ui.donationAsk},
            {&form->Don2.picture(), &ui.donationRemind},
            {&form->Actifaudmarrage1.picture(), &ui.launchOn},
            {&form->Image8.picture(), &pomme.face},
            {&form->Image9.picture(), &pomme.panel},
            {&form->LedOn.picture(), &pomme.led},
            {&form->Points.picture(), &pomme.colon},
            {&form->Image2.picture(), &pomme.alarmSwitch},
            {&form->LA.items.at(1), &faces.LA.items.at(1)},
            {&form->LD.items.at(7), &faces.LD.items.at(7)},
            {&form->Laa.items.at(1), &pomme.laa.items.at(1)},
        };
        for (const auto& [shown, read] : pictures) {
            EXPECT_FALSE(read->empty());
            EXPECT_TRUE(shown->bytes == read->bytes);
        }
        EXPECT_EQ(form->LA.key, "LA");
    }
}

}  // namespace
}  // namespace dorvane::testing
