#include "platform/qt/screen_scale.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <cstdlib>
#include <string>

namespace dorvane {

namespace {
// The DPI of one device pixel per pixel on X11 (Qt's base DPI of the xcb screens).
constexpr double kBaseDpi = 96.0;

double takenFactor = 1.0;  // QT_SCALE_FACTOR, taken from Qt
ClockScale current;
}  // namespace

void TakeOverQtScaleFactor() {
    const char* text = std::getenv("QT_SCALE_FACTOR");
    if (text == nullptr) return;
    char* end = nullptr;
    const double factor = std::strtod(text, &end);
    if (end != text && *end == '\0' && std::isfinite(factor) && factor > 0) takenFactor = factor;
    ::unsetenv("QT_SCALE_FACTOR");
}

double ScreenPixelRatio(const QScreen* screen) {
    if (screen == nullptr && QGuiApplication::instance() != nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return 1.0;
    // A factor Qt scales by itself (none once it is taken over), the one taken over, and
    // what the desktop asks and Qt leaves to us.
    const double ratio =
        screen->devicePixelRatio() * takenFactor * screen->logicalDotsPerInch() / kBaseDpi;
    return std::isfinite(ratio) && ratio > 0 ? ratio : 1.0;
}

FaceScale ScreenFaceScale(int faceWidth, int faceHeight, const QScreen* screen) {
    return FaceScaleFor(ScreenPixelRatio(screen), faceWidth, faceHeight);
}

ClockScale ClockScaleFor(double devicePixelRatio) {
    const FaceScale face = FaceScaleFor(devicePixelRatio, 1, 1);
    if (face.compose == 1) return {};
    if (!face.reduce) return {static_cast<double>(face.compose), face.compose};
    return {devicePixelRatio, face.compose};
}

void SetClockScale(ClockScale scale) {
    current = scale;
}

const ClockScale& CurrentClockScale() {
    return current;
}

int ToDevice(int units) {
    return DeviceLength(units, current.ratio);
}

QRect ToDevice(const Rect& units) {
    return {ToDevice(units.x), ToDevice(units.y), ToDevice(units.w), ToDevice(units.h)};
}

}  // namespace dorvane
