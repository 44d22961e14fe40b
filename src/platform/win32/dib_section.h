// A 32-bit top-down DIB section selected into its own memory device context:
// the pixels the layered window, the menu pictures and the main window's
// drawing hand to GDI.
//
// Implements: creation at a size (bits zeroed), direct access to the B, G, R,
// A bytes, the memory DC, release of both on destruction.
// Not: sharing (moves only), other depths.
#pragma once

#include <windows.h>

#include <cstdint>

namespace dorvane {

class DibSection {
  public:
    DibSection() = default;
    DibSection(int width, int height);
    ~DibSection();
    DibSection(DibSection&& other) noexcept;
    DibSection& operator=(DibSection&& other) noexcept;
    DibSection(const DibSection&) = delete;
    DibSection& operator=(const DibSection&) = delete;

    bool valid() const { return bitmap_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    std::uint8_t* bits() { return bits_; }
    std::uint8_t* row(int y) { return bits_ + static_cast<std::size_t>(y) * width_ * 4; }
    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    // Gives up the bitmap (deselected from the DC); the caller deletes it.
    HBITMAP release();

  private:
    void reset();

    int width_ = 0;
    int height_ = 0;
    std::uint8_t* bits_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HDC dc_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

}  // namespace dorvane
