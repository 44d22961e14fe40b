// PNG decoding with libpng, read from memory.
//
// libpng reports errors by longjmp. The two functions that hold a setjmp frame
// (ReadHeader, ReadRows) are plain C-style functions whose locals are PODs and
// whose buffers were allocated by the caller before the jump point, so a jump
// never crosses a C++ object with a destructor. libpng's own structures are
// freed by the caller in every case.
//
// libpng never applies gamma here: we read the raw samples and the gAMA value,
// and map the colour ourselves (GammaMap).
#include "face/png_decode.h"

#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace dorvane {
namespace {

// Far above any picture of the clock (202 x 140 at most), low enough that a
// hostile header cannot make us allocate gigabytes.
constexpr png_uint_32 kMaxSide = 4096;
constexpr std::size_t kMaxPixels = std::size_t{1} << 22;

struct ReadContext {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t offset;
    char message[160];
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* ctx = static_cast<ReadContext*>(png_get_io_ptr(png));
    if (length > ctx->size - ctx->offset) {
        png_error(png, "unexpected end of file");
    }
    std::memcpy(out, ctx->data + ctx->offset, length);
    ctx->offset += length;
}

void OnError(png_structp png, png_const_charp message) {
    auto* ctx = static_cast<ReadContext*>(png_get_error_ptr(png));
    std::snprintf(ctx->message, sizeof ctx->message, "%s", message ? message : "libpng error");
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

struct Header {
    png_uint_32 width;
    png_uint_32 height;
    png_size_t rowBytes;
    int passes;
    bool hasGamma;
    png_fixed_point gamma;
};

// Reads up to the first image data and sets the transformations that give
// 8-bit R, G, B, A. Returns false on any libpng error.
bool ReadHeader(png_structp png, png_infop info, Header* header) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_read_info(png, info);

    int bitDepth = png_get_bit_depth(png, info);
    int colourType = png_get_color_type(png, info);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    // Colour-key and palette transparency become the alpha plane.
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    // No alpha in the file: every pixel is opaque.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    header->passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    header->width = png_get_image_width(png, info);
    header->height = png_get_image_height(png, info);
    header->rowBytes = png_get_rowbytes(png, info);
    png_fixed_point g = 0;
    header->hasGamma = png_get_gAMA_fixed(png, info, &g) != 0 && g > 0;
    header->gamma = g;
    return true;
}

// Reads every row (every pass when interlaced) straight into out, which holds
// height rows of rowBytes each.
bool ReadRows(png_structp png, png_infop info, const Header* header, png_bytep out) {
    if (setjmp(png_jmpbuf(png))) return false;
    for (int pass = 0; pass < header->passes; ++pass) {
        png_bytep row = out;
        for (png_uint_32 y = 0; y < header->height; ++y, row += header->rowBytes) {
            png_read_row(png, row, nullptr);
        }
    }
    png_read_end(png, info);
    return true;
}

// Frees libpng's structures however decoding ends.
class ReadStructs {
  public:
    explicit ReadStructs(ReadContext* ctx)
        : png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, ctx, OnError, OnWarning)),
          info_(png_ ? png_create_info_struct(png_) : nullptr) {}
    ~ReadStructs() { png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr); }
    ReadStructs(const ReadStructs&) = delete;
    ReadStructs& operator=(const ReadStructs&) = delete;

    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

  private:
    png_structp png_;
    png_infop info_;
};

struct GammaTable {
    std::uint32_t g = 0;
    bool identity = true;
    std::uint8_t map[256] = {};
};

// GammaMap for every value of one gAMA. The last table made is kept: it depends
// on g alone, and the clock's pictures share two values of g.
const GammaTable& GammaTableFor(std::uint32_t g) {
    thread_local GammaTable table;
    if (table.g != g) {
        table.g = g;
        table.identity = true;
        for (int v = 0; v < 256; ++v) {
            table.map[v] = GammaMap(static_cast<std::uint8_t>(v), g);
            table.identity = table.identity && table.map[v] == v;
        }
    }
    return table;
}

}  // namespace

std::uint8_t GammaMap(std::uint8_t v, std::uint32_t g) {
    if (g == 0) return v;
    const double exponent = 100000.0 / (2.2 * static_cast<double>(g));
    const double mapped = std::nearbyint(255.0 * std::pow(v / 255.0, exponent));
    return static_cast<std::uint8_t>(mapped < 0 ? 0 : (mapped > 255 ? 255 : mapped));
}

bool DecodePng(const std::vector<std::uint8_t>& file, DecodedPng& out, std::string& error) {
    out = DecodedPng{};
    if (file.size() < 8 || png_sig_cmp(file.data(), 0, 8) != 0) {
        error = "not a PNG file";
        return false;
    }
    ReadContext ctx{file.data(), file.size(), 0, {}};
    ReadStructs structs(&ctx);
    if (!structs.png() || !structs.info()) {
        error = "out of memory";
        return false;
    }
    png_set_read_fn(structs.png(), &ctx, ReadFromMemory);

    Header header{};
    if (!ReadHeader(structs.png(), structs.info(), &header)) {
        error = ctx.message;
        return false;
    }
    const std::size_t pixels = std::size_t{header.width} * header.height;
    if (header.rowBytes != std::size_t{header.width} * 4 || pixels > kMaxPixels) {
        error = "unsupported picture size or layout";
        return false;
    }

    std::vector<std::uint8_t> rgba(pixels * 4);
    if (!ReadRows(structs.png(), structs.info(), &header, rgba.data())) {
        error = ctx.message;
        return false;
    }

    if (header.hasGamma) {
        const GammaTable& table = GammaTableFor(static_cast<std::uint32_t>(header.gamma));
        if (!table.identity) {
            for (std::size_t i = 0; i < rgba.size(); i += 4) {
                rgba[i] = table.map[rgba[i]];
                rgba[i + 1] = table.map[rgba[i + 1]];
                rgba[i + 2] = table.map[rgba[i + 2]];
            }
        }
    }

    out.width = static_cast<int>(header.width);
    out.height = static_cast<int>(header.height);
    out.rgba = std::move(rgba);
    return true;
}

}  // namespace dorvane
