#include "app/ui_assets.h"

namespace dorvane {

UiAssets LoadUiAssets(const std::string& assetsDir) {
    const std::string ui = assetsDir + "/ui/";
    UiAssets assets;
    assets.close = LoadPictureFile(ui + "close.png");
    assets.menu = LoadPictureFile(ui + "menu.png");
    assets.preview = LoadPictureFile(ui + "preview.png");
    assets.chooser = LoadPictureFile(ui + "chooser.png");
    assets.stopIndicator = LoadPictureFile(ui + "stop.gif");
    assets.donationAsk = LoadPictureFile(ui + "donation_ask.png");
    assets.donationRemind = LoadPictureFile(ui + "donation_remind.png");
    assets.launchOn = LoadPictureFile(ui + "launch_on.png");
    assets.launchOff = LoadPictureFile(ui + "launch_off.png");
    assets.handCursor = LoadPictureFile(ui + "hand_cursor.png");
    assets.icon = LoadPictureFile(ui + "icon.png");
    return assets;
}

}  // namespace dorvane
