// libFuzzer target: any bytes as a PNG, through DecodePng and PrepareGlyph.
// Build: cmake -DDORVANE_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ ... ; run:
//   png_glyph_fuzz -max_total_time=60 /path/to/corpus
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "face/glyph.h"
#include "face/png_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);

    dorvane::DecodedPng png;
    std::string error;
    const bool decoded = dorvane::DecodePng(bytes, png, error);
    if (decoded && png.rgba.size() != static_cast<std::size_t>(png.width) * png.height * 4)
        __builtin_trap();

    dorvane::Picture picture{dorvane::Picture::Format::Png, std::move(bytes), "fuzz"};
    dorvane::GlyphSources sources;
    sources.fondpng = &picture;
    dorvane::Bitmap glyph(1, 1);
    const bool prepared = static_cast<bool>(dorvane::PrepareGlyph(sources, "", "fondpng", glyph));
    if (prepared != decoded) __builtin_trap();
    if (prepared != !glyph.empty()) __builtin_trap();

    // Lay it on a small face at an awkward place, so compositing sees odd sizes too.
    dorvane::Bitmap face(5, 4);
    dorvane::CompositeGlyph(-2, -1, &glyph, &face);
    return 0;
}
