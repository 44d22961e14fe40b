#include "app/present_layered.h"

#include "app/tform1.h"
#include "face/face_scale.h"
#include "face/shown_pixels.h"

namespace dorvane {

void PresentLayered(LayeredWindow& window, const Bitmap& source) {
    // Between whole scales the window is smaller than the picture composed at the larger
    // one: it is reduced to the window's size once, before the blend is suited.
    const Rect b = window.bounds();
    const bool reduce = b.w > 0 && b.h > 0 && b.w < source.width && b.h < source.height;
    const Bitmap reduced = reduce ? ScaleDown(source, b.w, b.h) : Bitmap();
    const Bitmap& picture = reduce ? reduced : source;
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
