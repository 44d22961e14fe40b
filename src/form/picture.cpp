#include "form/picture.h"

#include <cstring>
#include <fstream>
#include <iterator>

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

Picture LoadPictureFile(const std::string& path) {
    Picture picture;
    picture.origin = path;
    std::ifstream in(path, std::ios::binary);
    if (!in) return picture;
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
    if (in.bad()) return picture;
    picture.format = FormatOf(bytes);
    if (picture.format != Picture::Format::None) picture.bytes = std::move(bytes);
    return picture;
}

}  // namespace dorvane
