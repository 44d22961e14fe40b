/*
 * Reads the artwork from disk into one FaceAssets value, then hands out views of it for drawing.
 * Loading fills the shared large digits first and then a set of pictures for each theme, all at
 * the same scale, which is stored beside them so that digit places can be multiplied to match. A
 * composition gets pointers to these pictures rather than copies.
 */
#include "face/face_assets.h"

#include <algorithm>

#include "face/digit_places.h"
#include "face/face_scale.h"

namespace dorvane {
namespace {

// Reads the glyphs of the list `key` from folder/<key>/N.png (N@2x.png at 2 x).
ImageList LoadDigitList(const std::string& folder, std::string_view key, int scale) {
    // The key must be one of kDigitPlaces, because the result is dereferenced without a test for
    // end().
    const auto place = std::find_if(kDigitPlaces.begin(), kDigitPlaces.end(),
                                    [key](const DigitPlace& p) { return p.listKey == key; });
    ImageList list;
    list.key = std::string(key);
    list.items.reserve(static_cast<std::size_t>(place->count));
    for (int n = 0; n < place->count; ++n) {
        // Added in rising order, so an item's index is the digit it shows.
        list.items.push_back(
            LoadScaledPicture(folder + list.key + "/" + std::to_string(n) + ".png", scale));
    }
    return list;
}

}  // namespace

ThemeSource::ThemeSource(const std::string& folder, int scale) {
    const auto load = [&](const char* name) { return LoadScaledPicture(folder + name, scale); };
    pictures_.face = load("face.png");
    pictures_.panel = load("panel.png");
    pictures_.led = load("led.png");
    pictures_.alarmSwitch = load("switch.png");
    pictures_.colon = load("colon.gif");
    pictures_.laa = LoadDigitList(folder, "Laa", scale);
    pictures_.lbb = LoadDigitList(folder, "Lbb", scale);
    pictures_.lcc = LoadDigitList(folder, "Lcc", scale);
    pictures_.ldd = LoadDigitList(folder, "Ldd", scale);
}

FaceAssets LoadFaceAssets(const std::string& dir, int scale) {
    FaceAssets assets;
    assets.scale = scale;
    const std::string digits = dir + "/digits/";
    assets.LA = LoadDigitList(digits, "LA", scale);
    assets.LB = LoadDigitList(digits, "LB", scale);
    assets.LC = LoadDigitList(digits, "LC", scale);
    assets.LD = LoadDigitList(digits, "LD", scale);
    for (std::size_t i = 0; i < ThemeTable.size(); ++i) {
        // ThemeSource appends file names directly, so the folder must end in a slash: "assets" and
        // "Marine" give "assets/themes/Marine/".
        assets.themes[i] =
            ThemeSource(dir + "/themes/" + std::string(ThemeTable[i].word) + "/", scale);
    }
    return assets;
}

// The pointers lead into the very object passed, so it must outlive the result, and a copy of it
// needs a call of its own. A theme index out of range throws from at().
GlyphSources ThemeSources(FaceAssets& assets, std::size_t theme) {
    const ThemePictures& t = assets.themes.at(theme).pictures();
    GlyphSources s;
    s.fondpng = &t.face;
    s.LA = &assets.LA;
    s.LB = &assets.LB;
    s.LC = &assets.LC;
    s.LD = &assets.LD;
    s.Laa = &t.laa;
    s.Lbb = &t.lbb;
    s.Lcc = &t.lcc;
    s.Ldd = &t.ldd;
    s.scale = assets.scale;
    return s;
}

}  // namespace dorvane
