#include "app/ui_assets.h"

#include "face/face_scale.h"

namespace dorvane {

UiAssets LoadUiAssets(const std::string& assetsDir, int scale) {
    const std::string ui = assetsDir + "/ui/";
    const auto at = [&ui, scale](const char* name) { return ui + ScaledFileName(name, scale); };
    UiAssets assets;
    const auto read = [scale](const std::string& path) {
        Picture picture = LoadPictureFile(path);
        picture.scale = scale;
        return picture;
    };
    assets.close = read(at("close.png"));
    assets.menu = read(at("menu.png"));
    assets.preview = read(at("preview.png"));
    assets.chooser = read(at("chooser.png"));
    assets.stopIndicator = read(at("stop.gif"));
    assets.donationAsk = read(at("donation_ask.png"));
    assets.donationRemind = read(at("donation_remind.png"));
    assets.launchOn = read(at("launch_on.png"));
    assets.launchOff = read(at("launch_off.png"));
    assets.handCursor = LoadPictureFile(ui + "hand_cursor.png");  // one file at every scale
    assets.icon = read(at("icon.png"));
    return assets;
}

}  // namespace dorvane
