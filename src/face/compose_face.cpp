// ComposeFace: what the clock tick draws when the minute changes.
#include "face/glyph.h"

namespace dorvane {
namespace {

struct DigitPlace {
    const char* listKey;
    int x;
    int y;
};

// The four time digits, then the four alarm digits, which step down one pixel each.
constexpr DigitPlace kDigitPlaces[8] = {
    {"LA", 28, 24},  {"LB", 49, 24},  {"LC", 85, 24},   {"LD", 111, 24},
    {"Laa", 81, 71}, {"Lbb", 92, 72}, {"Lcc", 108, 73}, {"Ldd", 121, 74},
};

}  // namespace

void ComposeFace(const GlyphSources& sources, const std::array<std::string, 4>& timeDigits,
                 const std::array<std::string, 4>& alarmDigits, Bitmap& face, Dialogs& dialogs,
                 FaceSize fallback) {
    if (!PrepareGlyph(sources, "", "fondpng", face, dialogs) && fallback.width > 0 &&
        fallback.height > 0) {
        face = Bitmap(fallback.width, fallback.height);
    }
    Bitmap glyph;
    for (int i = 0; i < 8; ++i) {
        const std::string& digit = i < 4 ? timeDigits[i] : alarmDigits[i - 4];
        PrepareGlyph(sources, kDigitPlaces[i].listKey, digit, glyph, dialogs);
        CompositeGlyph(kDigitPlaces[i].x, kDigitPlaces[i].y, &glyph, &face);
    }
}

}  // namespace dorvane
