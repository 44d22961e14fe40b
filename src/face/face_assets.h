// The face's pictures, held in memory for the whole run: the large digits, read
// at start, and per theme its nine source pictures, read from the theme's folder
// the first time the theme is used.
#pragma once

#include <array>
#include <optional>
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

// One theme's pictures, read from its folder when first asked for, so that the
// themes the user never picks cost no reading; then kept for the rest of the run.
class ThemeSource {
  public:
    ThemeSource() = default;
    explicit ThemeSource(std::string folder) : folder_(std::move(folder)) {}

    // The pictures, read now if they have not been yet. A missing or unreadable file
    // leaves its picture empty (preparing it later fails with the usual message).
    ThemePictures& pictures();
    // True once the pictures have been read.
    bool read() const { return pictures_.has_value(); }

  private:
    std::string folder_;  // ending in a separator
    std::optional<ThemePictures> pictures_;
};

struct FaceAssets {
    ImageList LA, LB, LC, LD;           // assets/digits/{LA,LB,LC,LD}/N.png
    std::array<ThemeSource, 6> themes;  // in ThemeTable order, assets/themes/<word>/
};

// Reads the large digits under dir and readies the six themes, whose pictures are read
// on first use. A missing file leaves its picture empty; nothing throws.
FaceAssets LoadFaceAssets(const std::string& dir);

// What one composition of theme `theme` (index in ThemeTable) reads: its
// background and small digits with the shared large digits. Reads the theme's
// pictures if they have not been read yet. Points into assets.
GlyphSources ThemeSources(FaceAssets& assets, std::size_t theme);

}  // namespace dorvane
