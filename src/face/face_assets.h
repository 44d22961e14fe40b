// The face's pictures, read once from the assets folder and held in memory for
// the whole run: the large digits, and per theme its nine source pictures.
#pragma once

#include <array>
#include <string>

#include "face/glyph.h"
#include "form/image_list.h"
#include "form/picture.h"
#include "form/theme_table.h"

namespace dorvane {

struct ThemePictures {
    Picture face;         // face.png, 202 x 140   -> Image8
    Picture panel;        // panel.png, 151 x 101  -> Image9
    Picture led;          // led.png, 24 x 28      -> LedOn
    Picture alarmSwitch;  // switch.png, 38 x 13   -> Image2
    Picture colon;        // colon.gif, 12 x 32    -> Points
    ImageList laa, lbb, lcc, ldd;
};

struct FaceAssets {
    ImageList LA, LB, LC, LD;             // assets/digits/{LA,LB,LC,LD}/N.png
    std::array<ThemePictures, 6> themes;  // in ThemeTable order, assets/themes/<word>/
};

// Reads every face picture under dir. A missing file leaves its picture empty
// (preparing it later fails with the usual message); nothing throws.
FaceAssets LoadFaceAssets(const std::string& dir);

// What one composition of theme `theme` (index in ThemeTable) reads: its
// background and small digits with the shared large digits. Points into assets.
GlyphSources ThemeSources(const FaceAssets& assets, std::size_t theme);

}  // namespace dorvane
