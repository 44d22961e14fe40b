#include "app/ui_assets.h"

#include "face/face_scale.h"

namespace dorvane {

UiAssets LoadUiAssets(const std::string& assetsDir, int scale) {
    const std::string ui = assetsDir + "/ui/";
    const auto at = [&ui, scale](const char* name) { return ui + ScaledFileName(name, scale); };
    UiAssets assets;
    assets.close = LoadPictureFile(at("close.png"));
    assets.menu = LoadPictureFile(at("menu.png"));
    assets.preview = LoadPictureFile(at("preview.png"));
    assets.chooser = LoadPictureFile(at("chooser.png"));
    assets.stopIndicator = LoadPictureFile(at("stop.gif"));
    assets.donationAsk = LoadPictureFile(at("donation_ask.png"));
    assets.donationRemind = LoadPictureFile(at("donation_remind.png"));
    assets.launchOn = LoadPictureFile(at("launch_on.png"));
    assets.launchOff = LoadPictureFile(at("launch_off.png"));
    assets.handCursor = LoadPictureFile(ui + "hand_cursor.png");
    assets.icon = LoadPictureFile(at("icon.png"));
    return assets;
}

}  // namespace dorvane
