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

// The factor in the variable: a positive number (whole only when whole), else 0.
double FactorIn(const char* name, bool whole) {
    const char* text = std::getenv(name);
    if (text == nullptr) return 0;
    char* end = nullptr;
    const double factor = std::strtod(text, &end);
    const bool valid = end != text && *end == '\0' && std::isfinite(factor) && factor > 0 &&
                       (!whole || factor == std::floor(factor));
    return valid ? factor : 0;
}
}  // namespace

void TakeOverQtScaleFactor() {
    const bool forced = std::getenv("QT_SCALE_FACTOR") != nullptr;
    double factor = FactorIn("QT_SCALE_FACTOR", false);
    ::unsetenv("QT_SCALE_FACTOR");
    // GTK's whole factor above 1, which a user sets for the X programs of a scaled screen,
    // when no factor is forced for Qt; it stays for the programs the clock opens. (A
    // GDK_SCALE of 1 is left alone: it is set to keep GTK from enlarging what Xft.dpi does.)
    if (!forced && FactorIn("GDK_SCALE", true) > 1) factor = FactorIn("GDK_SCALE", true);
    // Said as Qt's logical DPI instead, which Qt takes with its scaling off: the clock reads
    // its ratio there, and the menu, the balloons and the boxes size their text by it.
    if (factor > 0 && std::getenv("QT_FONT_DPI") == nullptr) {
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
