// The face's pictures, read at start and held in memory for the whole run: the
// large digits, and per theme its nine source pictures, all at one whole scale
// (the sizes below at 1 x; at 2 x each is twice as wide and high). A theme change reads no
// file, so a theme's folder changed while the clock runs (an upgrade) cannot give
// it half old, half new pictures.
#pragma once

#include <array>
#include <string>
#include <utility>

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

// One theme's pictures at a whole scale, read from its folder (ending in a
// separator) when made.
// A missing or unreadable file leaves its picture empty (preparing it later fails
// with the usual message).
class ThemeSource {
  public:
    ThemeSource() = default;
    explicit ThemeSource(const std::string& folder, int scale = 1);

    ThemePictures& pictures() { return pictures_; }

  private:
    ThemePictures pictures_;
};

struct FaceAssets {
    ImageList LA, LB, LC, LD;           // assets/digits/{LA,LB,LC,LD}/N.png
    std::array<ThemeSource, 6> themes;  // in ThemeTable order, assets/themes/<word>/
    int scale = 1;                      // the pictures' scale: N.png at 1, N@2x.png at 2
};

// Reads the large digits and the six themes under dir, at the whole scale given
// (each file named by ScaledFileName). A missing file leaves its picture empty;
// nothing throws.
FaceAssets LoadFaceAssets(const std::string& dir, int scale = 1);

// What one composition of theme `theme` (index in ThemeTable) reads: its
// background and small digits with the shared large digits, at the assets' scale.
// Points into assets.
GlyphSources ThemeSources(FaceAssets& assets, std::size_t theme);

}  // namespace dorvane
