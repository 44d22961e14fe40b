// The glyphs of the face, kept once prepared: a picture is decoded again only when
// the picture in its place has changed (a theme applied), so the face of a new minute
// decodes no PNG that an earlier one decoded. One glyph is kept per place (the
// background, each item of the eight lists), so the cache holds the live theme's
// glyphs and the large digits, never those of a theme no longer shown. A picture
// that cannot be prepared is kept as such, and fails again with the same text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "face/bitmap.h"
#include "face/glyph.h"
#include "form/picture.h"

namespace dorvane {

class GlyphCache {
  public:
    // What PrepareGlyph gives for these arguments: the glyph (0 x 0 when it cannot be
    // prepared, then with the error of PrepareGlyph). The glyph lives in the cache until
    // the next call.
    struct Result {
        const Bitmap& glyph;
        Prepared prepared;
    };
    Result Prepare(const GlyphSources& sources, const std::string& listKey,
                   const std::string& indexText);

    // As PrepareGlyph, into the caller's slot.
    Prepared PrepareInto(const GlyphSources& sources, const std::string& listKey,
                         const std::string& indexText, Bitmap& glyph);

    // How many pictures have been decoded so far.
    std::size_t decodes() const { return decodes_; }
    // How many glyphs are kept.
    std::size_t size() const { return kept_.size(); }

  private:
    struct Kept {
        bool made = false;
        Picture::Format format = Picture::Format::None;
        std::vector<std::uint8_t> bytes;  // of the picture the glyph was made from
        bool prepared = false;
        Bitmap glyph;
    };
    std::map<std::pair<std::string, std::size_t>, Kept> kept_;
    std::size_t decodes_ = 0;
    const Bitmap empty_{};
};

}  // namespace dorvane
