/*
 * Reads picture files into memory and works out their pixel size from the header bytes alone,
 * without decoding. LoadPictureFile sets the format through FormatOf, and SizeOf later relies on
 * that format to know which header layout to read.
 */
#include "form/picture.h"

#include <cstring>
#include <fstream>

#include "form/file_path.h"

namespace dorvane {
namespace {

Picture::Format FormatOf(const std::vector<std::uint8_t>& bytes) {
    static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPng, 8) == 0) return Picture::Format::Png;
    if (bytes.size() >= 6 && (std::memcmp(bytes.data(), "GIF87a", 6) == 0 ||
                              std::memcmp(bytes.data(), "GIF89a", 6) == 0)) {
        return Picture::Format::Gif;
    }
    return Picture::Format::None;
}

}  // namespace

PictureSize SizeOf(const Picture& picture) {
    const std::vector<std::uint8_t>& b = picture.bytes;
    // A PNG's signature, chunk length and chunk type fill bytes 0 to 15, so the width lies at 16
    // and the height at 20, highest byte first: 00 00 01 00 is 256.
    if (picture.format == Picture::Format::Png && b.size() >= 24) {
        const auto be32 = [&](std::size_t i) {
            return static_cast<std::uint32_t>(b[i]) << 24 |
                   static_cast<std::uint32_t>(b[i + 1]) << 16 |
                   static_cast<std::uint32_t>(b[i + 2]) << 8 | b[i + 3];
        };
        const std::uint32_t w = be32(16), h = be32(20);
        if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return {};
        return {static_cast<int>(w), static_cast<int>(h)};
    }
    if (picture.format == Picture::Format::Gif && b.size() >= 10) {
        // GIF stores the low byte first: 0x40 0x01 gives 0x40 | 0x01 << 8, which is 320.
        const int w = b[6] | b[7] << 8, h = b[8] | b[9] << 8;
        if (w == 0 || h == 0) return {};
        return {w, h};
    }
    return {};
}

Picture LoadPictureFile(const std::string& path) {
    Picture picture;
    picture.origin = path;
    std::ifstream in(FilePath(path), std::ios::binary | std::ios::ate);
    if (!in) return picture;
    // The whole file in one read: its size first, then its bytes.
    const std::streamoff size = in.tellg();
    if (size < 0 || !in.seekg(0)) return picture;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size) || in.gcount() != size)
        return picture;
    picture.format = FormatOf(bytes);
    // Bytes of an unknown format are discarded, so the result is empty() yet still names its
    // origin.
    if (picture.format != Picture::Format::None) picture.bytes = std::move(bytes);
    return picture;
}

}  // namespace dorvane
