// Face composition against bare decoding of the same nine pictures.
//
//   face_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
//
// BM_ComposeFace: one full ComposeFace (nine decodes, nine preparations, eight
// composites), as the clock tick does once a minute.
// BM_ComposeFaceAtTwice: the same at 2 x, from the @2x pictures (404 x 280).
// BM_ScaleDownFace: the 2 x face reduced to 1.5 x (303 x 210), the step a screen
// of a fractional ratio adds to each composition.
// BM_DecodePngNine: DecodePng of the same nine files, nothing else.
// BM_LibpngSimplifiedNine: libpng's own simplified API decoding the same nine
// files to 8-bit RGBA, a baseline that owes nothing to our decoder.
#include <benchmark/benchmark.h>
#include <png.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "face/face_assets.h"
#include "face/face_scale.h"
#include "face/glyph.h"
#include "face/png_decode.h"

namespace dorvane {
namespace {

const std::array<std::string, 4> kTime{"0", "7", "2", "9"};
const std::array<std::string, 4> kAlarm{"0", "6", "4", "5"};

FaceAssets& Assets() {
    static FaceAssets assets = LoadFaceAssets(DORVANE_ASSETS_DIR);
    return assets;
}

GlyphSources Sources() {
    return ThemeSources(Assets(), 0);
}

// The nine files one composition decodes.
std::vector<const Picture*> NineFiles() {
    FaceAssets& a = Assets();
    const ThemePictures& t = a.themes[0].pictures();
    return {&t.face,         &a.LA.items[0],  &a.LB.items[7],  &a.LC.items[2], &a.LD.items[9],
            &t.laa.items[0], &t.lbb.items[6], &t.lcc.items[4], &t.ldd.items[5]};
}

// A whole face composed from these sources, again and again.
void ComposeEachTime(benchmark::State& state, const GlyphSources& sources) {
    Bitmap face;
    bool failed = false;
    for (auto _ : state) {
        failed = !ComposeFace(sources, kTime, kAlarm, face).empty() || failed;
        benchmark::DoNotOptimize(face.pixels.data());
    }
    if (failed || face.empty()) state.SkipWithError("composition failed: missing assets?");
}

void BM_ComposeFace(benchmark::State& state) {
    ComposeEachTime(state, Sources());
}
BENCHMARK(BM_ComposeFace);

FaceAssets& AssetsAtTwice() {
    static FaceAssets assets = LoadFaceAssets(DORVANE_ASSETS_DIR, 2);
    return assets;
}

void BM_ComposeFaceAtTwice(benchmark::State& state) {
    ComposeEachTime(state, ThemeSources(AssetsAtTwice(), 0));
}
BENCHMARK(BM_ComposeFaceAtTwice);

void BM_ScaleDownFace(benchmark::State& state) {
    Bitmap face;
    if (!ComposeFace(ThemeSources(AssetsAtTwice(), 0), kTime, kAlarm, face).empty()) {
        state.SkipWithError("composition failed: missing assets?");
        return;
    }
    const FaceScale device = FaceScaleFor(1.5, face.width / 2, face.height / 2);
    for (auto _ : state) {
        Bitmap reduced = ScaleDown(face, device.width, device.height);
        benchmark::DoNotOptimize(reduced.pixels.data());
    }
}
BENCHMARK(BM_ScaleDownFace);

void BM_DecodePngNine(benchmark::State& state) {
    const auto files = NineFiles();
    for (auto _ : state) {
        for (const Picture* p : files) {
            DecodedPng png;
            std::string error;
            if (!DecodePng(p->bytes, png, error)) state.SkipWithError(error.c_str());
            benchmark::DoNotOptimize(png.rgba.data());
        }
    }
}
BENCHMARK(BM_DecodePngNine);

void BM_LibpngSimplifiedNine(benchmark::State& state) {
    const auto files = NineFiles();
    for (auto _ : state) {
        for (const Picture* p : files) {
            png_image image{};
            image.version = PNG_IMAGE_VERSION;
            if (!png_image_begin_read_from_memory(&image, p->bytes.data(), p->bytes.size())) {
                state.SkipWithError("libpng cannot read a face picture");
                break;
            }
            image.format = PNG_FORMAT_RGBA;
            std::vector<png_byte> out(PNG_IMAGE_SIZE(image));
            png_image_finish_read(&image, nullptr, out.data(), 0, nullptr);
            benchmark::DoNotOptimize(out.data());
        }
    }
}
BENCHMARK(BM_LibpngSimplifiedNine);

}  // namespace
}  // namespace dorvane
