// The pictures of the main window's own controls and menu, read once from
// assets/ui/ under the assets folder, at a whole scale (ScaledFileName: name@2x.png
// at 2; the sizes below are at 1 x). The hand cursor is drawn at 1 x only.
#pragma once

#include <string>

#include "form/picture.h"

namespace dorvane {

struct UiAssets {
    Picture close;           // close.png 13 x 13            -> Image1
    Picture menu;            // menu.png 12 x 13             -> Image17
    Picture preview;         // preview.png 16 x 17          -> Image10
    Picture chooser;         // chooser.png 16 x 16          -> Image12
    Picture stopIndicator;   // stop.gif 42 x 16, animated   -> Buzz
    Picture donationAsk;     // donation_ask.png 156 x 106   -> Don
    Picture donationRemind;  // donation_remind.png 156 x 106 -> Don2
    Picture launchOn;        // launch_on.png 16 x 16        -> Image18
    Picture launchOff;       // launch_off.png 16 x 16       -> Image19
    Picture handCursor;      // hand_cursor.png 32 x 32, hot spot 12, 5
    Picture icon;            // icon.png, the program's icon
};

UiAssets LoadUiAssets(const std::string& assetsDir, int scale = 1);

}  // namespace dorvane
