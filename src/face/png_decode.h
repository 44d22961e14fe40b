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

// Decodes a PNG file held in memory. On failure returns false and says why in error.
bool DecodePng(const std::vector<std::uint8_t>& file, DecodedPng& out, std::string& error);

// The colour mapping of a gAMA chunk of value g (g = 45452 is the identity).
std::uint8_t GammaMap(std::uint8_t v, std::uint32_t g);

}  // namespace dorvane
