// ComposeFace: what the clock tick draws when the minute changes.
#include "face/digit_places.h"
#include "face/glyph.h"

namespace dorvane {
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
        PrepareGlyph(sources, std::string(kDigitPlaces[i].listKey), digit, glyph, dialogs);
        CompositeGlyph(kDigitPlaces[i].x, kDigitPlaces[i].y, &glyph, &face);
    }
}

}  // namespace dorvane
