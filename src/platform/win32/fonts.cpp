/*
 * Makes GDI fonts on first request and keeps them in a map by family, device height and boldness,
 * so a change of scale adds fonts and callers must not delete the handle they get.
 */
#include "platform/win32/fonts.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "platform/win32/screen_scale.h"
#include "platform/win32/text_encoding.h"

namespace dorvane {

HFONT FontFor(const Font& font) {
    static std::map<std::tuple<std::string, int, bool>, HFONT> fonts;
    const int height = std::max(1, ToDevice(font.pixelHeight));
    const auto key = std::make_tuple(font.family, height, font.bold);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    const std::wstring family = Widen(font.family);
    // A negative height asks GDI for the em height; a positive one would mean the cell height.
    HFONT f = CreateFontW(-height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                          DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                          ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, family.c_str());
    fonts[key] = f;
    return f;
}

}  // namespace dorvane
