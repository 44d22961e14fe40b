/*
 * Gathers the pictures of the window's own controls, menu and icon into one UiAssets returned by
 * value, joining each file name to the ui folder under the given assets folder.
 */
#include "app/ui_assets.h"

#include "face/face_scale.h"

namespace dorvane {

UiAssets LoadUiAssets(const std::string& assetsDir, int scale) {
    const std::string ui = assetsDir + "/ui/";
    // Holds ui by reference, so it must not outlive this call; a picture that follows the scale
    // goes through it.
    const auto read = [&ui, scale](const char* name) {
        return LoadScaledPicture(ui + name, scale);
    };
    UiAssets assets;
    assets.close = read("close.png");
    assets.menu = read("menu.png");
    assets.preview = read("preview.png");
    assets.chooser = read("chooser.png");
    assets.stopIndicator = read("stop.gif");
    assets.donationAsk = read("donation_ask.png");
    assets.donationRemind = read("donation_remind.png");
    assets.launchOn = read("launch_on.png");
    assets.launchOff = read("launch_off.png");
    assets.handCursor = LoadPictureFile(ui + "hand_cursor.png");  // one file at every scale
    assets.icon = read("icon.png");
    return assets;
}

}  // namespace dorvane
