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

ClockScale current;
}  // namespace

void TakeOverQtScaleFactor() {
    const char* text = std::getenv("QT_SCALE_FACTOR");
    if (text == nullptr) return;
    char* end = nullptr;
    const double factor = std::strtod(text, &end);
    const bool valid = end != text && *end == '\0' && std::isfinite(factor) && factor > 0;
    ::unsetenv("QT_SCALE_FACTOR");
    // Said as Qt's logical DPI instead, which Qt takes with its scaling off: the clock reads
    // its ratio there, and the menu, the balloons and the boxes size their text by it.
    if (valid && std::getenv("QT_FONT_DPI") == nullptr) {
        const std::string dpi = std::to_string(static_cast<int>(std::lround(kBaseDpi * factor)));
        ::setenv("QT_FONT_DPI", dpi.c_str(), 1);
    }
}

double ScreenPixelRatio(const QScreen* screen) {
    if (screen == nullptr && QGuiApplication::instance() != nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return 1.0;
    // A factor Qt scales by itself (none once QT_SCALE_FACTOR is taken over), and what the
    // desktop asks (or the factor taken over) and Qt leaves to us.
    const double ratio = screen->devicePixelRatio() * screen->logicalDotsPerInch() / kBaseDpi;
    return std::isfinite(ratio) && ratio > 0 ? ratio : 1.0;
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
