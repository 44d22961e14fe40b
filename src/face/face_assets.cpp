#include "face/face_assets.h"

namespace dorvane {
namespace {

ImageList LoadDigitList(const std::string& folder, const std::string& key, int count) {
    ImageList list;
    list.key = key;
    list.items.reserve(static_cast<std::size_t>(count));
    for (int n = 0; n < count; ++n) {
        list.items.push_back(LoadPictureFile(folder + "/" + std::to_string(n) + ".png"));
    }
    return list;
}

}  // namespace

FaceAssets LoadFaceAssets(const std::string& dir) {
    FaceAssets assets;
    const std::string digits = dir + "/digits/";
    assets.LA = LoadDigitList(digits + "LA", "LA", 3);
    assets.LB = LoadDigitList(digits + "LB", "LB", 10);
    assets.LC = LoadDigitList(digits + "LC", "LC", 6);
    assets.LD = LoadDigitList(digits + "LD", "LD", 10);

    for (std::size_t i = 0; i < ThemeTable.size(); ++i) {
        const std::string folder = dir + "/themes/" + std::string(ThemeTable[i].word) + "/";
        ThemePictures& theme = assets.themes[i];
        theme.face = LoadPictureFile(folder + "face.png");
        theme.panel = LoadPictureFile(folder + "panel.png");
        theme.led = LoadPictureFile(folder + "led.png");
        theme.alarmSwitch = LoadPictureFile(folder + "switch.png");
        theme.colon = LoadPictureFile(folder + "colon.gif");
        theme.laa = LoadDigitList(folder + "Laa", "Laa", 3);
        theme.lbb = LoadDigitList(folder + "Lbb", "Lbb", 10);
        theme.lcc = LoadDigitList(folder + "Lcc", "Lcc", 6);
        theme.ldd = LoadDigitList(folder + "Ldd", "Ldd", 10);
    }
    return assets;
}

GlyphSources ThemeSources(const FaceAssets& assets, std::size_t theme) {
    const ThemePictures& t = assets.themes.at(theme);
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
