// ComposeFace: what the clock tick draws when the minute changes.
#include <utility>

#include "face/digit_places.h"
#include "face/glyph.h"
#include "face/glyph_cache.h"

namespace dorvane {

std::vector<std::string> ComposeFace(GlyphCache& glyphs, const GlyphSources& sources,
                                     const ClockDigits& timeDigits, const ClockDigits& alarmDigits,
                                     Bitmap& face, FaceSize fallback) {
    std::vector<std::string> errors;
    if (Prepared background = glyphs.PrepareInto(sources, "", "fondpng", face); !background) {
        errors.push_back(std::move(background.error));
        // A new Bitmap is all zero bytes, so the digits land on a clear picture; without a
        // positive fallback size, face stays as PrepareInto left it.
        if (fallback.width > 0 && fallback.height > 0)
            face = Bitmap(fallback.width, fallback.height);
    }
    for (int i = 0; i < 8; ++i) {
        // Places 0 to 3 take the time and 4 to 7 the alarm: i = 5 reads alarmDigits[1] for Lbb.
        const std::string& digit = i < 4 ? timeDigits[i] : alarmDigits[i - 4];
        GlyphCache::Result prepared =
            glyphs.Prepare(sources, std::string(kDigitPlaces[i].listKey), digit);
        if (!prepared.prepared) errors.push_back(std::move(prepared.prepared.error));
        // Order matters where places overlap: LA covers columns 28 to 51 and LB starts at 49, so
        // LB is blended on top. At scale 2, LB goes to (98, 48).
        CompositeGlyph(kDigitPlaces[i].x * sources.scale, kDigitPlaces[i].y * sources.scale,
                       &prepared.glyph, &face);
    }
    return errors;
}

std::vector<std::string> ComposeFace(const GlyphSources& sources, const ClockDigits& timeDigits,
                                     const ClockDigits& alarmDigits, Bitmap& face,
                                     FaceSize fallback) {
    // This cache ends with the call; pass one in to reuse glyphs between compositions.
    GlyphCache glyphs;
    return ComposeFace(glyphs, sources, timeDigits, alarmDigits, face, fallback);
}

}  // namespace dorvane
