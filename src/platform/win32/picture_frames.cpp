/*
 * Decodes a picture into straight B, G, R, A frames with one delay each, and redraws such frames
 * at another size. DecodeFrames picks the path by format: FromPng yields a single still frame,
 * while FromGif goes through the Windows Imaging Component and composes each frame on one running
 * canvas. A picture that cannot be decoded gives an empty PictureFrames, not an error. AtScale is
 * a separate, later step that passes each frame through ReducedStraight and leaves the delays
 * alone.
 */
#include "platform/win32/picture_frames.h"

#include <windows.h>
// (after windows.h)
#include <wincodec.h>

#include <algorithm>
#include <string>

#include "face/png_decode.h"
#include "ports/geometry.h"

namespace dorvane {
namespace {

constexpr int kDefaultDelayMs = 100;
constexpr int kLeastDelayMs = 20;

PictureFrames FromPng(const Picture& picture) {
    PictureFrames out;
    DecodedPng png;
    std::string error;
    if (!DecodePng(picture.bytes, png, error)) return out;
    Bitmap frame(png.width, png.height);
    // The decoder delivers R, G, B, A and a frame holds B, G, R, A, so the outer colours swap: 10,
    // 20, 30, 255 becomes 30, 20, 10, 255.
    for (std::size_t i = 0; i + 3 < png.rgba.size(); i += 4) {
        frame.pixels[i] = png.rgba[i + 2];
        frame.pixels[i + 1] = png.rgba[i + 1];
        frame.pixels[i + 2] = png.rgba[i];
        frame.pixels[i + 3] = png.rgba[i + 3];
    }
    out.width = png.width;
    out.height = png.height;
    out.frames.push_back(std::move(frame));
    // A still picture gets a delay of 0, which keeps delaysMs as long as frames.
    out.delaysMs.push_back(0);
    return out;
}

// COM releases.
template <typename T>
struct ComPtr {
    // Owns one reference. Fill it once through out(), which does not release a pointer already
    // held, and do not copy it, since both copies would release the same pointer.
    T* p = nullptr;
    ~ComPtr() {
        if (p) p->Release();
    }
    T** out() { return &p; }
    T* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

IWICImagingFactory* Factory() {
    // Made on the first call, and that result is kept for the whole run, a null one included:
    // after a failure each GIF decodes to nothing. COM is initialised only on the thread that
    // makes this first call.
    static IWICImagingFactory* factory = [] {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        IWICImagingFactory* f = nullptr;
        CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                         IID_IWICImagingFactory, reinterpret_cast<void**>(&f));
        return f;
    }();
    return factory;
}

// One unsigned number of a metadata reader, or the fallback.
unsigned Number(IWICMetadataQueryReader* reader, const wchar_t* name, unsigned fallback) {
    if (!reader) return fallback;
    PROPVARIANT v;
    PropVariantInit(&v);
    unsigned out = fallback;
    if (SUCCEEDED(reader->GetMetadataByName(name, &v))) {
        // The metadata states its numbers in different widths; a value of another type leaves the
        // fallback in place.
        if (v.vt == VT_UI1) out = v.bVal;
        if (v.vt == VT_UI2) out = v.uiVal;
        if (v.vt == VT_UI4) out = v.ulVal;
    }
    PropVariantClear(&v);
    return out;
}

// The GIF's frames composed as the animation shows them: each frame's pixels laid
// at its place over what the previous frame left (its disposal: keep, clear its
// rectangle, or restore what lay there before).
PictureFrames FromGif(const Picture& picture) {
    PictureFrames out;
    IWICImagingFactory* factory = Factory();
    if (!factory) return out;
    ComPtr<IWICStream> stream;
    // The stream reads the picture's own bytes without copying them, so the picture has to outlive
    // the stream and the decoder.
    if (FAILED(factory->CreateStream(stream.out())) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(picture.bytes.data()),
                                            static_cast<DWORD>(picture.bytes.size()))))
        return out;
    ComPtr<IWICBitmapDecoder> decoder;
    if (FAILED(factory->CreateDecoderFromStream(stream.p, nullptr, WICDecodeMetadataCacheOnLoad,
                                                decoder.out())))
        return out;
    UINT count = 0;
    if (FAILED(decoder->GetFrameCount(&count)) || count == 0) return out;
    ComPtr<IWICMetadataQueryReader> global;
    decoder->GetMetadataQueryReader(global.out());
    const int w = static_cast<int>(Number(global.p, L"/logscrdesc/Width", 0));
    const int h = static_cast<int>(Number(global.p, L"/logscrdesc/Height", 0));
    if (w <= 0 || h <= 0) return out;

    Bitmap canvas(w, h);
    for (UINT i = 0; i < count; ++i) {
        ComPtr<IWICBitmapFrameDecode> frame;
        // A frame that cannot be read ends the loop, and the frames composed so far are still
        // returned.
        if (FAILED(decoder->GetFrame(i, frame.out()))) break;
        ComPtr<IWICMetadataQueryReader> meta;
        frame->GetMetadataQueryReader(meta.out());
        const int left = static_cast<int>(Number(meta.p, L"/imgdesc/Left", 0));
        const int top = static_cast<int>(Number(meta.p, L"/imgdesc/Top", 0));
        // GIF delays count hundredths of a second: 7 becomes 70 ms. A 1 becomes 10 ms, which is
        // under kLeastDelayMs and is stored as 100 below.
        const int delay = static_cast<int>(Number(meta.p, L"/grctlext/Delay", 0)) * 10;
        const unsigned disposal = Number(meta.p, L"/grctlext/Disposal", 0);
        ComPtr<IWICBitmapSource> bgra;
        if (FAILED(WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, frame.p, bgra.out())))
            break;
        UINT fw = 0, fh = 0;
        bgra->GetSize(&fw, &fh);
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(fw) * fh * 4);
        if (FAILED(
                bgra->CopyPixels(nullptr, fw * 4, static_cast<UINT>(pixels.size()), pixels.data())))
            break;
        // Taken before this frame is drawn, because disposal 3 brings back exactly this state.
        const Bitmap before = canvas;
        // Clipped to the canvas, so the loops below cannot write outside it: a frame 20 wide at
        // left 90 on a canvas of 100 draws 10 columns.
        const Rect area =
            Rect{left, top, static_cast<int>(fw), static_cast<int>(fh)}.intersected({0, 0, w, h});
        for (int y = area.y; y < area.y + area.h; ++y) {
            for (int x = area.x; x < area.x + area.w; ++x) {
                // The source is indexed from the frame's own corner and with its full width fw,
                // even where the area is clipped.
                const std::uint8_t* p =
                    pixels.data() + (static_cast<std::size_t>(y - top) * fw + (x - left)) * 4;
                // A fully transparent pixel lets the earlier picture show through; any other
                // replaces all four bytes without blending.
                if (p[3] != 0) std::copy(p, p + 4, canvas.pixel(x, y));
            }
        }
        // The copy is stored before the disposal, which only affects what the next frame is drawn
        // over.
        out.frames.push_back(canvas);
        out.delaysMs.push_back(delay < kLeastDelayMs ? kDefaultDelayMs : delay);
        if (disposal == 2) {
            for (int y = area.y; y < area.y + area.h; ++y)
                std::fill(canvas.pixel(area.x, y), canvas.pixel(area.x, y) + area.w * 4, 0);
        } else if (disposal == 3) {
            canvas = before;
        }
    }
    if (!out.frames.empty()) {
        out.width = w;
        out.height = h;
    }
    return out;
}

}  // namespace

Bitmap ReducedStraight(const Bitmap& frame, int w, int h) {
    // ScaleDown takes the clock's format: colour premultiplied below kOpaqueThreshold.
    Bitmap clock = frame;
    for (std::size_t i = 0; i + 3 < clock.pixels.size(); i += 4) {
        // Averaging needs colour weighed by alpha, or transparent pixels would tint the edges.
        // With alpha 51 below the threshold, colour 200 becomes (200 * 51 + 127) / 255 = 40.
        const int a = clock.pixels[i + 3];
        if (a >= kOpaqueThreshold) continue;
        for (int c = 0; c < 3; ++c)
            clock.pixels[i + c] = static_cast<std::uint8_t>((clock.pixels[i + c] * a + 127) / 255);
    }
    Bitmap out = ScaleDown(clock, w, h);
    for (std::size_t i = 0; i + 3 < out.pixels.size(); i += 4) {
        const int a = out.pixels[i + 3];
        // Undoes the weighing: 40 at alpha 51 gives (40 * 255 + 25) / 51 = 200. Alpha 0 is skipped
        // because it would divide by zero, and the cap at 255 catches a colour that rounding left
        // above its alpha.
        if (a >= kOpaqueThreshold || a == 0) continue;
        for (int c = 0; c < 3; ++c)
            out.pixels[i + c] =
                static_cast<std::uint8_t>(std::min(255, (out.pixels[i + c] * 255 + a / 2) / a));
    }
    return out;
}

PictureFrames AtScale(PictureFrames frames, const ClockScale& scale) {
    if (frames.empty() || scale.ratio == scale.pictures) return frames;
    // Both lengths come from the original size, so they are worked out before width and height are
    // overwritten.
    const int w = PictureLength(frames.width, scale), h = PictureLength(frames.height, scale);
    for (Bitmap& frame : frames.frames) frame = ReducedStraight(frame, w, h);
    frames.width = w;
    frames.height = h;
    return frames;
}

PictureFrames DecodeFrames(const Picture& picture) {
    if (picture.empty()) return {};
    if (picture.format == Picture::Format::Gif) return FromGif(picture);
    return FromPng(picture);
}

}  // namespace dorvane
