// PNG decoding with libpng into 8-bit R, G, B, A samples, with the file's
// gAMA value applied to the colour (never to alpha).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dorvane {

struct DecodedPng {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, rows from the top, R, G, B, A
};

// Decodes a PNG file held in memory. Palette and grey pictures are expanded to
// RGB, 16-bit samples keep their high byte, a tRNS chunk becomes the alpha plane,
// and a picture without transparency gets alpha 255. Interlaced pictures are read
// too. Pictures wider or higher than 4096 pixels, or of more than 4M pixels, are
// refused. On failure (damaged, truncated, not a PNG) returns false, leaves out
// empty and says why in error.
bool DecodePng(const std::vector<std::uint8_t>& file, DecodedPng& out, std::string& error);

// The colour mapping of a gAMA chunk of value g (g = 45452 is the identity).
std::uint8_t GammaMap(std::uint8_t v, std::uint32_t g);

}  // namespace dorvane
