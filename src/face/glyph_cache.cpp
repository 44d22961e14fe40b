// GlyphCache: prepared glyphs kept by their place, made again when the picture changes.
#include "face/glyph_cache.h"

namespace dorvane {

// Prepare resolves the arguments to a place, compares the picture there with the copy kept beside
// its glyph, and decodes only on a difference. PrepareInto goes through it and copies the glyph
// out.
GlyphCache::Result GlyphCache::Prepare(const GlyphSources& sources, const std::string& listKey,
                                       const std::string& indexText) {
    const ChosenPicture chosen = ChooseGlyphPicture(sources, listKey, indexText);
    if (chosen.picture == nullptr) return {empty_, {GlyphError(indexText)}};

    const Picture& picture = *chosen.picture;
    Kept& kept = kept_[{chosen.list, chosen.item}];
    // Comparing the bytes themselves catches a new picture of equal length in the same place.
    if (!kept.made || kept.format != picture.format || kept.bytes != picture.bytes) {
        kept.made = true;
        kept.format = picture.format;
        kept.bytes = picture.bytes;
        kept.prepared = PreparePicture(picture, kept.glyph);
        ++decodes_;
    }
    // The text is built on each call because "7" and "$7" share one entry but are named
    // differently in the message.
    if (!kept.prepared) return {empty_, {GlyphError(indexText)}};
    return {kept.glyph, {}};
}

Prepared GlyphCache::PrepareInto(const GlyphSources& sources, const std::string& listKey,
                                 const std::string& indexText, Bitmap& glyph) {
    Result result = Prepare(sources, listKey, indexText);
    glyph = result.glyph;
    return std::move(result.prepared);
}

}  // namespace dorvane
