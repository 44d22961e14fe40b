// compose-face: composes the clock face for one theme, time and alarm time, the
// way the clock tick does, and writes it out.
//
//   compose-face --theme WORD --time HHMM --alarm HHMM --out FILE.png
//                [--raw FILE.bgra] [--assets DIR] [--scale RATIO]
//
// RATIO is the screen's device pixels per pixel, 1 unless given: 1 and 2 compose
// from the 1 x and 2 x pictures (a 202 x 140 or 404 x 280 face); a ratio between
// takes the 2 x face reduced to its size (1.5: 303 x 210), one above 2 the 2 x face.
//
// WORD is the theme's stored word (Marine, Pomme, Grenadine, Ambre, Violette,
// Anthracite). --raw writes the face bitmap's exact bytes: rows from the top,
// B, G, R, A per pixel, no header.
//
// The PNG is for viewing. The face holds premultiplied colour where A is below
// 240 and straight colour where A is 240 or more; PNG wants straight colour, so
// pixels below 240 are un-premultiplied (c * 255 / A, rounded, capped at 255;
// A = 0 gives black) and the others are written as they are. A is written as
// stored, so a viewer shows pixels of A 240 to 254 very slightly translucent
// where the clock's window shows them opaque.
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "face/face_assets.h"
#include "face/face_scale.h"
#include "face/glyph.h"

namespace {

using namespace dorvane;

struct Options {
    std::string theme, time, alarm, out, raw;
    std::string assets = DORVANE_ASSETS_DIR;
    std::string scale = "1";
    double ratio = 1.0;
};

constexpr const char* kUsage =
    "usage: compose-face --theme WORD --time HHMM --alarm HHMM --out FILE.png [--raw FILE.bgra] "
    "[--assets DIR] [--scale RATIO]\n";

bool IsTime(const std::string& t) {
    if (t.size() != 4 ||
        !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    return (t[0] - '0') * 10 + (t[1] - '0') <= 23 && t[2] <= '5';
}

bool ParseArguments(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string* target = arg == "--theme"    ? &o.theme
                              : arg == "--time"   ? &o.time
                              : arg == "--alarm"  ? &o.alarm
                              : arg == "--out"    ? &o.out
                              : arg == "--raw"    ? &o.raw
                              : arg == "--assets" ? &o.assets
                              : arg == "--scale"  ? &o.scale
                                                  : nullptr;
        if (target == nullptr) {
            std::cerr << "compose-face: unknown argument '" << arg << "'\n" << kUsage;
            return false;
        }
        if (i + 1 >= argc) {
            std::cerr << "compose-face: " << arg << " needs a value\n" << kUsage;
            return false;
        }
        *target = argv[++i];
    }
    if (o.theme.empty() || o.time.empty() || o.alarm.empty() || o.out.empty()) {
        std::cerr << "compose-face: --theme, --time, --alarm and --out are required\n" << kUsage;
        return false;
    }
    std::size_t used = 0;
    try {
        o.ratio = std::stod(o.scale, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != o.scale.size() || !(o.ratio >= 1.0 && o.ratio <= 8.0)) {
        std::cerr << "compose-face: '" << o.scale << "' is not a scale from 1 to 8\n";
        return false;
    }
    for (const std::string* t : {&o.time, &o.alarm}) {
        if (!IsTime(*t)) {
            std::cerr << "compose-face: '" << *t << "' is not a time HHMM from 0000 to 2359\n";
            return false;
        }
    }
    return true;
}

bool WritePng(const std::string& path, const Bitmap& face) {
    std::vector<std::uint8_t> rgba(face.pixels.size());
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        const std::uint8_t* p = &face.pixels[i];
        const unsigned a = p[3];
        for (int k = 0; k < 3; ++k) {
            unsigned c = p[2 - k];  // R, G, B from B, G, R
            if (a < kOpaqueThreshold) c = a == 0 ? 0 : std::min(255u, (c * 255 + a / 2) / a);
            rgba[i + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(c);
        }
        rgba[i + 3] = static_cast<std::uint8_t>(a);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(face.width);
    image.height = static_cast<png_uint_32>(face.height);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr)) {
        std::cerr << "compose-face: cannot write " << path << ": " << image.message << "\n";
        return false;
    }
    return true;
}

bool WriteRaw(const std::string& path, const Bitmap& face) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(face.pixels.data()),
              static_cast<std::streamsize>(face.pixels.size()));
    if (!out) std::cerr << "compose-face: cannot write " << path << "\n";
    return static_cast<bool>(out);
}

std::array<std::string, 4> Digits(const std::string& hhmm) {
    return {hhmm.substr(0, 1), hhmm.substr(1, 1), hhmm.substr(2, 1), hhmm.substr(3, 1)};
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseArguments(argc, argv, o)) return 2;

    const auto row = std::find_if(ThemeTable.begin(), ThemeTable.end(),
                                  [&](const ThemeRow& r) { return r.word == o.theme; });
    if (row == ThemeTable.end()) {
        std::cerr << "compose-face: unknown theme '" << o.theme << "'; one of:";
        for (const ThemeRow& r : ThemeTable) std::cerr << " " << r.word;
        std::cerr << "\n";
        return 2;
    }

    // The face's size at 1 x is its background's; the scale only picks the pictures.
    const FaceScale scale = FaceScaleFor(o.ratio, 1, 1);
    FaceAssets assets = LoadFaceAssets(o.assets, scale.compose);
    const GlyphSources sources =
        ThemeSources(assets, static_cast<std::size_t>(row - ThemeTable.begin()));

    Bitmap face;
    // The pictures that could not be prepared are named on stderr.
    const std::vector<std::string> errors =
        ComposeFace(sources, Digits(o.time), Digits(o.alarm), face);
    for (const std::string& error : errors) std::cerr << "Dorvane: " << error << "\n";
    if (face.empty()) {
        std::cerr << "compose-face: no face: the background of " << o.theme << " under " << o.assets
                  << " could not be prepared\n";
        return 1;
    }
    if (scale.reduce) {
        const FaceScale device =
            FaceScaleFor(o.ratio, face.width / scale.compose, face.height / scale.compose);
        face = ScaleDown(face, device.width, device.height);
    }
    if (!WritePng(o.out, face)) return 1;
    if (!o.raw.empty() && !WriteRaw(o.raw, face)) return 1;
    return errors.empty() ? 0 : 1;
}
