// PrepareGlyph: one PNG picture of the face turned into a glyph bitmap.
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "face/glyph.h"
#include "face/png_decode.h"

namespace dorvane {
namespace {

const ImageList* FindList(const GlyphSources& sources, std::string_view key) {
    if (key == "LA") return sources.LA;
    if (key == "LB") return sources.LB;
    if (key == "LC") return sources.LC;
    if (key == "LD") return sources.LD;
    if (key == "Laa") return sources.Laa;
    if (key == "Lbb") return sources.Lbb;
    if (key == "Lcc") return sources.Lcc;
    if (key == "Ldd") return sources.Ldd;
    return nullptr;
}

// A whole text read as a 32-bit integer the way the class library's StrToInt
// reads it: leading blanks, an optional sign, then decimal digits or a
// hexadecimal number written "$1F" or "0x1F". Nothing may follow.
std::optional<std::int32_t> ParseIndex(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (!text.empty() && text.front() == '$') {
        base = 16;
        text.remove_prefix(1);
    } else if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return std::nullopt;
    std::uint64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    constexpr std::uint64_t kMaxPositive = std::numeric_limits<std::int32_t>::max();
    if (magnitude > kMaxPositive + (negative ? 1 : 0)) return std::nullopt;
    const auto signedValue = static_cast<std::int64_t>(magnitude);
    return static_cast<std::int32_t>(negative ? -signedValue : signedValue);
}

// The part of indexText that the failure message names: after its last "\" or ":".
std::string_view MessageName(std::string_view indexText) {
    const auto cut = indexText.find_last_of("\\:");
    return cut == std::string_view::npos ? indexText : indexText.substr(cut + 1);
}

// Steps 3 to 5: mask level, colour as B, G, R, premultiplied below the opaque
// threshold. The decoded samples are turned into the glyph where they lie.
void FillGlyph(DecodedPng&& png, Bitmap& glyph) {
    static const std::array<std::uint8_t, 256> kLevels = [] {
        std::array<std::uint8_t, 256> levels{};
        for (unsigned a = 0; a < 256; ++a) levels[a] = MaskLevel(static_cast<std::uint8_t>(a));
        return levels;
    }();
    glyph.width = png.width;
    glyph.height = png.height;
    glyph.pixels = std::move(png.rgba);
    std::uint8_t* p = glyph.pixels.data();
    for (std::size_t i = 0, n = glyph.pixels.size(); i < n; i += 4) {
        const unsigned r = p[i], g = p[i + 1], b = p[i + 2];
        const unsigned m = kLevels[p[i + 3]];
        if (m < kOpaqueThreshold) {
            // c * m / 255 is never half-way, so rounding half up is exact.
            p[i] = static_cast<std::uint8_t>((b * m + 127) / 255);
            p[i + 1] = static_cast<std::uint8_t>((g * m + 127) / 255);
            p[i + 2] = static_cast<std::uint8_t>((r * m + 127) / 255);
        } else {
            p[i] = static_cast<std::uint8_t>(b);
            p[i + 2] = static_cast<std::uint8_t>(r);
        }
        p[i + 3] = static_cast<std::uint8_t>(m);
    }
}

}  // namespace

ChosenPicture ChooseGlyphPicture(const GlyphSources& sources, const std::string& listKey,
                                 const std::string& indexText) {
    if (indexText == "fondpng") return {sources.fondpng, "fondpng", 0};
    const ImageList* list = FindList(sources, listKey);
    if (list == nullptr) return {};
    const auto n = ParseIndex(indexText);
    if (!n || *n < 0 || static_cast<std::size_t>(*n) >= list->items.size()) return {};
    const auto item = static_cast<std::size_t>(*n);
    return {&list->items[item], listKey, item};
}

std::string GlyphError(const std::string& indexText) {
    std::string text = "Erreur format PNG (";
    text += MessageName(indexText);
    text += ")";
    return text;
}

bool PreparePicture(const Picture& source, Bitmap& glyph) {
    glyph = Bitmap{};
    DecodedPng png;
    std::string error;
    if (source.empty() || source.format != Picture::Format::Png ||
        !DecodePng(source.bytes, png, error)) {
        return false;
    }
    FillGlyph(std::move(png), glyph);
    return true;
}

Prepared PrepareGlyph(const GlyphSources& sources, const std::string& listKey,
                      const std::string& indexText, Bitmap& glyph) {
    glyph = Bitmap{};
    const ChosenPicture chosen = ChooseGlyphPicture(sources, listKey, indexText);
    if (chosen.picture == nullptr || !PreparePicture(*chosen.picture, glyph)) {
        return {GlyphError(indexText)};
    }
    return {};
}

}  // namespace dorvane
