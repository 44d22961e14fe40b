#include "face/face_assets.h"

#include <algorithm>

#include "face/digit_places.h"

namespace dorvane {
namespace {

// Reads the glyphs of the list `key` from folder/<key>/N.png.
ImageList LoadDigitList(const std::string& folder, std::string_view key) {
    const auto place = std::find_if(kDigitPlaces.begin(), kDigitPlaces.end(),
                                    [key](const DigitPlace& p) { return p.listKey == key; });
    ImageList list;
    list.key = std::string(key);
    list.items.reserve(static_cast<std::size_t>(place->count));
    for (int n = 0; n < place->count; ++n) {
        list.items.push_back(LoadPictureFile(folder + list.key + "/" + std::to_string(n) + ".png"));
    }
    return list;
}

}  // namespace

ThemeSource::ThemeSource(const std::string& folder) {
    pictures_.face = LoadPictureFile(folder + "face.png");
    pictures_.panel = LoadPictureFile(folder + "panel.png");
    pictures_.led = LoadPictureFile(folder + "led.png");
    pictures_.alarmSwitch = LoadPictureFile(folder + "switch.png");
    pictures_.colon = LoadPictureFile(folder + "colon.gif");
    pictures_.laa = LoadDigitList(folder, "Laa");
    pictures_.lbb = LoadDigitList(folder, "Lbb");
    pictures_.lcc = LoadDigitList(folder, "Lcc");
    pictures_.ldd = LoadDigitList(folder, "Ldd");
}

FaceAssets LoadFaceAssets(const std::string& dir) {
    FaceAssets assets;
    const std::string digits = dir + "/digits/";
    assets.LA = LoadDigitList(digits, "LA");
    assets.LB = LoadDigitList(digits, "LB");
    assets.LC = LoadDigitList(digits, "LC");
    assets.LD = LoadDigitList(digits, "LD");
    for (std::size_t i = 0; i < ThemeTable.size(); ++i) {
        assets.themes[i] = ThemeSource(dir + "/themes/" + std::string(ThemeTable[i].word) + "/");
    }
    return assets;
}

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
    return s;
}

}  // namespace dorvane
