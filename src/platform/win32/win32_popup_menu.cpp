#include "platform/win32/win32_popup_menu.h"

#include <commctrl.h>

#include <vector>

#include "platform/win32/dib_section.h"
#include "platform/win32/picture_frames.h"
#include "platform/win32/screen_scale.h"
#include "platform/win32/text_encoding.h"

namespace dorvane {
namespace {

constexpr UINT kFirstId = 1;
// Plain menu background between an item's picture and its caption (the menu's own
// layout, as Wine makes it, puts the caption right against the picture).
constexpr int kPictureGap = 4;                     // in the clock's units
constexpr UINT_PTR kPictureSubclass = 0x44504943;  // the owner's subclass while the menu is open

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
            // The owner draws the picture (MenuPictureProc): a 32-bit bitmap handed to the
            // menu is copied as it is, its transparent pixels black, under Wine.
            built.bitmaps.push_back(bitmap);
            info.fMask |= MIIM_BITMAP | MIIM_DATA;
            info.hbmpItem = HBMMENU_CALLBACK;
            info.dwItemData = reinterpret_cast<ULONG_PTR>(bitmap);
        }
        InsertMenuItemW(menu, GetMenuItemCount(menu), TRUE, &info);
    }
    return menu;
}

// The owner's part while the menu is open: the size of an item's picture with the gap
// after it, and the picture laid over the item's background by its alpha.
LRESULT CALLBACK MenuPictureProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
    if (msg == WM_MEASUREITEM) {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
        BITMAP bm{};
        if (measure->CtlType == ODT_MENU &&
            GetObjectW(reinterpret_cast<HBITMAP>(measure->itemData), sizeof(bm), &bm)) {
            measure->itemWidth = static_cast<UINT>(bm.bmWidth + ToDevice(kPictureGap));
            measure->itemHeight = static_cast<UINT>(bm.bmHeight);
            return TRUE;
        }
    } else if (msg == WM_DRAWITEM) {
        const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
        auto* bitmap = reinterpret_cast<HBITMAP>(draw->itemData);
        BITMAP bm{};
        if (draw->CtlType == ODT_MENU && GetObjectW(bitmap, sizeof(bm), &bm)) {
            HDC source = CreateCompatibleDC(draw->hDC);
            HGDIOBJ old = SelectObject(source, bitmap);
            const RECT& r = draw->rcItem;
            const int top = r.top + (r.bottom - r.top - bm.bmHeight) / 2;
            const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
            GdiAlphaBlend(draw->hDC, r.left, top, bm.bmWidth, bm.bmHeight, source, 0, 0, bm.bmWidth,
                          bm.bmHeight, blend);
            SelectObject(source, old);
            DeleteDC(source);
            return TRUE;
        }
    }
    return DefSubclassProc(hwnd, msg, wp, lp);
}

}  // namespace

HBITMAP KeyedMenuBitmap(const Picture& picture) {
    PictureFrames frames = DecodeFrames(picture);
    if (frames.empty()) return nullptr;
    frames.frames.resize(1);
    // The key made transparent first, so that a reduction lends none of it to the edges.
    for (std::size_t i = 0; i + 3 < frames.frames[0].pixels.size(); i += 4) {
        std::uint8_t* p = &frames.frames[0].pixels[i];
        if (p[0] == 255 && p[1] == 0 && p[2] == 255) p[3] = 0;
    }
    frames = AtScale(std::move(frames), CurrentClockScale());
    const Bitmap& frame = frames.frames.front();
    DibSection dib(frame.width, frame.height);
    if (!dib.valid()) return nullptr;
    for (int y = 0; y < frame.height; ++y) {
        std::uint8_t* out = dib.row(y);
        for (int x = 0; x < frame.width; ++x, out += 4) {
            const std::uint8_t* p = frame.pixel(x, y);
            const int a = p[3];
            for (int i = 0; i < 3; ++i) out[i] = static_cast<std::uint8_t>((p[i] * a + 127) / 255);
            out[3] = static_cast<std::uint8_t>(a);
        }
    }
    return dib.release();
}

MenuItem* Win32PopupMenu::track(MenuItem& root, Point topRight) {
    Built built;
    HMENU menu = Build(root, built);
    if (owner_) {
        SetForegroundWindow(owner_);
        SetWindowSubclass(owner_, MenuPictureProc, kPictureSubclass, 0);
    }
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(
        menu, TPM_RIGHTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
        topRight.x, topRight.y, 0, owner_, nullptr));
    if (owner_) {
        RemoveWindowSubclass(owner_, MenuPictureProc, kPictureSubclass);
        PostMessageW(owner_, WM_NULL, 0, 0);
    }
    DestroyMenu(menu);
    for (HBITMAP b : built.bitmaps) DeleteObject(b);
    if (chosen < kFirstId || chosen - kFirstId >= built.items.size()) return nullptr;
    MenuItem* item = built.items[chosen - kFirstId];
    return item->enabled() ? item : nullptr;
}

}  // namespace dorvane
