/*
 * Couples a 32-bit bitmap with a memory DC, so that the same pixels can be drawn by GDI and
 * written directly. Taking apart goes through release(): the destructor and move assignment reach
 * it by reset(), which also deletes the bitmap.
 */
#include "platform/win32/dib_section.h"

#include <utility>

namespace dorvane {

DibSection::DibSection(int width, int height) {
    // A width or height of 0 or less leaves the object empty, and valid() answers false.
    if (width <= 0 || height <= 0) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap_) return;
    bits_ = static_cast<std::uint8_t*>(bits);
    width_ = width;
    height_ = height;
    dc_ = CreateCompatibleDC(nullptr);
    old_ = SelectObject(dc_, bitmap_);
}

DibSection::~DibSection() {
    reset();
}

DibSection::DibSection(DibSection&& o) noexcept {
    *this = std::move(o);
}

DibSection& DibSection::operator=(DibSection&& o) noexcept {
    if (this == &o) return *this;
    // Emptied first, so the swaps leave the source empty rather than holding this object's old
    // bitmap.
    reset();
    std::swap(width_, o.width_);
    std::swap(height_, o.height_);
    std::swap(bits_, o.bits_);
    std::swap(bitmap_, o.bitmap_);
    std::swap(dc_, o.dc_);
    std::swap(old_, o.old_);
    return *this;
}

HBITMAP DibSection::release() {
    HBITMAP b = bitmap_;
    if (dc_) {
        // The old bitmap goes back in first: a bitmap still selected into a DC cannot be deleted.
        SelectObject(dc_, old_);
        DeleteDC(dc_);
    }
    dc_ = nullptr;
    old_ = nullptr;
    bitmap_ = nullptr;
    bits_ = nullptr;
    width_ = height_ = 0;
    return b;
}

void DibSection::reset() {
    if (HBITMAP b = release()) DeleteObject(b);
}

}  // namespace dorvane
