#include "platform/win32/win32_popup_menu.h"

#include <vector>

#include "platform/win32/dib_section.h"
#include "platform/win32/picture_frames.h"
#include "platform/win32/text_encoding.h"

namespace dorvane {
namespace {

constexpr UINT kFirstId = 1;

struct Built {
    std::vector<MenuItem*> items;  // id - kFirstId
    std::vector<HBITMAP> bitmaps;
    std::vector<std::wstring> captions;
};

std::wstring EscapedCaption(const std::string& caption) {
    std::wstring out;
    for (wchar_t c : Widen(caption)) {
        if (c == L'&') out.push_back(L'&');
        out.push_back(c);
    }
    return out;
}

HMENU Build(MenuItem& parent, Built& built) {
    HMENU menu = CreatePopupMenu();
    for (MenuItem* item : parent.children()) {
        if (!item->visible()) continue;
        if (item->separator()) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        built.captions.push_back(EscapedCaption(item->caption()));
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STRING | MIIM_STATE | MIIM_ID;
        info.dwTypeData = built.captions.back().data();
        info.fState = (item->enabled() ? MFS_ENABLED : MFS_DISABLED) |
                      (item->checked() ? MFS_CHECKED : MFS_UNCHECKED);
        info.wID = kFirstId + static_cast<UINT>(built.items.size());
        built.items.push_back(item);
        if (!item->children().empty()) {
            info.fMask |= MIIM_SUBMENU;
            info.hSubMenu = Build(*item, built);
        }
        if (HBITMAP bitmap = KeyedMenuBitmap(item->picture())) {
            built.bitmaps.push_back(bitmap);
            info.fMask |= MIIM_BITMAP;
            info.hbmpItem = bitmap;
        }
        InsertMenuItemW(menu, GetMenuItemCount(menu), TRUE, &info);
    }
    return menu;
}

}  // namespace

HBITMAP KeyedMenuBitmap(const Picture& picture) {
    const PictureFrames frames = DecodeFrames(picture);
    if (frames.empty()) return nullptr;
    const Bitmap& frame = frames.frames.front();
    DibSection dib(frame.width, frame.height);
    if (!dib.valid()) return nullptr;
    for (int y = 0; y < frame.height; ++y) {
        std::uint8_t* out = dib.row(y);
        for (int x = 0; x < frame.width; ++x, out += 4) {
            const std::uint8_t* p = frame.pixel(x, y);
            const bool key = p[0] == 255 && p[1] == 0 && p[2] == 255;
            const int a = key ? 0 : p[3];
            for (int i = 0; i < 3; ++i) out[i] = static_cast<std::uint8_t>((p[i] * a + 127) / 255);
            out[3] = static_cast<std::uint8_t>(a);
        }
    }
    return dib.release();
}

MenuItem* Win32PopupMenu::track(MenuItem& root, Point topRight) {
    Built built;
    HMENU menu = Build(root, built);
    if (owner_) SetForegroundWindow(owner_);
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(
        menu, TPM_RIGHTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
        topRight.x, topRight.y, 0, owner_, nullptr));
    if (owner_) PostMessageW(owner_, WM_NULL, 0, 0);
    DestroyMenu(menu);
    for (HBITMAP b : built.bitmaps) DeleteObject(b);
    if (chosen < kFirstId || chosen - kFirstId >= built.items.size()) return nullptr;
    MenuItem* item = built.items[chosen - kFirstId];
    return item->enabled() ? item : nullptr;
}

}  // namespace dorvane
