// A picture as the program holds it: the encoded file (PNG, GIF, or a
// 16 x 16 menu picture on the fuchsia key), copied by value so that two
// holders never share one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dorvane {

struct Picture {
    enum class Format { None, Png, Gif };
    Format format = Format::None;
    std::vector<std::uint8_t> bytes;  // the file as stored
    std::string origin;               // where it was read from, for messages
    int scale = 1;                    // drawn at 1 x or 2 x (name@2x): pixels per clock unit

    bool empty() const { return format == Format::None || bytes.empty(); }
    bool operator==(const Picture&) const = default;
};

// The size a picture file states, in pixels: the PNG header's, or the GIF's logical
// screen (the size of its animation); 0 x 0 when the bytes do not say.
struct PictureSize {
    int width = 0;
    int height = 0;
};
PictureSize SizeOf(const Picture& picture);

// Reads a picture file (its name in UTF-8, opened through FilePath); the format is told
// by its signature. An unreadable file gives an empty picture.
Picture LoadPictureFile(const std::string& path);

}  // namespace dorvane
