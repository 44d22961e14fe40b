// The face's pictures, read at start and held in memory for the whole run: the
// large digits, and per theme its nine source pictures. A theme change reads no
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

// One theme's pictures, read from its folder (ending in a separator) when made.
// A missing or unreadable file leaves its picture empty (preparing it later fails
// with the usual message).
class ThemeSource {
  public:
    ThemeSource() = default;
    explicit ThemeSource(const std::string& folder);

    ThemePictures& pictures() { return pictures_; }

  private:
    ThemePictures pictures_;
};

struct FaceAssets {
    ImageList LA, LB, LC, LD;           // assets/digits/{LA,LB,LC,LD}/N.png
    std::array<ThemeSource, 6> themes;  // in ThemeTable order, assets/themes/<word>/
};

// Reads the large digits and the six themes under dir. A missing file leaves its
// picture empty; nothing throws.
FaceAssets LoadFaceAssets(const std::string& dir);

// What one composition of theme `theme` (index in ThemeTable) reads: its
// background and small digits with the shared large digits. Points into assets.
GlyphSources ThemeSources(FaceAssets& assets, std::size_t theme);

}  // namespace dorvane
