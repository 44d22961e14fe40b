#include "platform/qt/screen_scale.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace dorvane {

namespace {
// The DPI of one device pixel per pixel on X11 (Qt's base DPI of the xcb screens).
constexpr double kBaseDpi = 96.0;
}  // namespace

double ScreenPixelRatio(const QScreen* screen) {
    if (screen == nullptr && QGuiApplication::instance() != nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return 1.0;
    // What Qt scales by itself (QT_SCALE_FACTOR, which it honours even with its
    // high-DPI scaling off), times what the desktop asks and Qt leaves to us.
    const double ratio = screen->devicePixelRatio() * screen->logicalDotsPerInch() / kBaseDpi;
    return std::isfinite(ratio) && ratio > 0 ? ratio : 1.0;
}

FaceScale ScreenFaceScale(int faceWidth, int faceHeight, const QScreen* screen) {
    return FaceScaleFor(ScreenPixelRatio(screen), faceWidth, faceHeight);
}

}  // namespace dorvane
