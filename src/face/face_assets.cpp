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

ThemePictures& ThemeSource::pictures() {
    if (!pictures_) {
        ThemePictures theme;
        theme.face = LoadPictureFile(folder_ + "face.png");
        theme.panel = LoadPictureFile(folder_ + "panel.png");
        theme.led = LoadPictureFile(folder_ + "led.png");
        theme.alarmSwitch = LoadPictureFile(folder_ + "switch.png");
        theme.colon = LoadPictureFile(folder_ + "colon.gif");
        theme.laa = LoadDigitList(folder_, "Laa");
        theme.lbb = LoadDigitList(folder_, "Lbb");
        theme.lcc = LoadDigitList(folder_, "Lcc");
        theme.ldd = LoadDigitList(folder_, "Ldd");
        pictures_ = std::move(theme);
    }
    return *pictures_;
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
