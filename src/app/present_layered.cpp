#include "app/present_layered.h"

#include "app/tform1.h"
#include "face/shown_pixels.h"

namespace dorvane {

void PresentLayered(LayeredWindow& window, const Bitmap& picture) {
    if (!window.hasCompositor()) {
        window.present(HardEdge(picture));
    } else if (window.needsColourCut()) {
        window.present(CutColourToAlpha(picture));
    } else {
        window.present(picture);
    }
}

void TForm1::ShowOnAlphaForm(const Bitmap& picture) {
    shownPicture_ = picture;
    PresentLayered(ports_.alphaForm, shownPicture_);
}

}  // namespace dorvane
