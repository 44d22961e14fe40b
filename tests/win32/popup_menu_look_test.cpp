// The clock's pop-up menu as Windows draws it at its first opening: the menu is opened
// through the adapter, its window's pixels are read while it is open, and then it is closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "face/bitmap.h"
#include "platform/win32/dib_section.h"
#include "platform/win32/win32_popup_menu.h"

namespace dorvane {
namespace {

constexpr int kLaunchRow = 0;        // "Launch at startup", with its picture
constexpr int kScreenColourRow = 5;  // "Screen color", the submenu

// The menu of the clock, as start-up leaves it.
struct ClockMenu {
    MenuItem root{"PopupMenu1"};
    std::vector<std::unique_ptr<MenuItem>> items;

    MenuItem& add(MenuItem& parent, const std::string& caption) {
        items.push_back(std::make_unique<MenuItem>("item" + std::to_string(items.size()), caption));
        parent.children().push_back(items.back().get());
        return *items.back();
    }

    ClockMenu() {
        add(root, "Launch at startup")
            .setPicture(LoadPictureFile(std::string(DORVANE_ASSETS_DIR) + "/ui/launch_off.png"));
        add(root, "Remember position").setChecked(true);
        add(root, "Hide taskbar button");
        add(root, "-");
        add(root, "Alarm configuration");
        MenuItem& colours = add(root, "Screen color");
        for (const char* theme :
             {"Windows", "Pomme", "Grenadine", "Ambre", "Violette", "Anthracite"})
            add(colours, theme).setChecked(std::string(theme) == "Pomme");
        add(root, "-");
        add(root, "You didn't make any donation!").setEnabled(false);
        add(root, "-");
        add(root, "Dorvane, by Meltrin (website)");
    }
};

// What was read from the open menu.
struct Seen {
    bool found = false;
    Bitmap pixels{0, 0};  // the menu window, B, G, R, A
    RECT rows[2]{};       // kLaunchRow and kScreenColourRow, in the window's coordinates
};
Seen* g_seen = nullptr;

void CALLBACK ReadOpenMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    HWND menuWindow = FindWindowW(L"#32768", nullptr);
    if (menuWindow && IsWindowVisible(menuWindow)) {
        RECT window{};
        GetWindowRect(menuWindow, &window);
        const int w = window.right - window.left, h = window.bottom - window.top;
        DibSection copy(w, h);
        HDC dc = GetWindowDC(menuWindow);
        BitBlt(copy.dc(), 0, 0, w, h, dc, 0, 0, SRCCOPY);
        ReleaseDC(menuWindow, dc);
        GdiFlush();
        g_seen->pixels = Bitmap(w, h);
        for (int y = 0; y < h; ++y)
            std::copy(copy.row(y), copy.row(y) + w * 4, g_seen->pixels.pixel(0, y));
        constexpr UINT kGetMenu = 0x01E1;  // MN_GETHMENU
        auto menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, kGetMenu, 0, 0));
        int i = 0;
        for (int row : {kLaunchRow, kScreenColourRow}) {
            RECT& r = g_seen->rows[i++];
            GetMenuItemRect(nullptr, menu, static_cast<UINT>(row), &r);
            OffsetRect(&r, -window.left, -window.top);
        }
        g_seen->found = true;
    }
    EndMenu();
}

class PopupMenuLook : public ::testing::Test {
  protected:
    void SetUp() override {
        owner_ =
            CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"menu owner", WS_POPUP | WS_VISIBLE, 100,
                            100, 50, 50, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(owner_, nullptr);
        g_seen = &seen_;
        popup_.setOwner(owner_);
        SetTimer(nullptr, 0, 700, ReadOpenMenu);
        popup_.track(menu_.root, {600, 120});
        g_seen = nullptr;
        ASSERT_TRUE(seen_.found) << "no menu window showed";
        const std::uint8_t* corner =
            seen_.pixels.pixel(seen_.rows[1].left + 2, seen_.rows[1].top + 1);
        background_ = {corner[0], corner[1], corner[2]};
    }
    void TearDown() override {
        if (owner_) DestroyWindow(owner_);
    }
    bool Background(int x, int y) const {
        const std::uint8_t* p = seen_.pixels.pixel(x, y);
        return p[0] == background_[0] && p[1] == background_[1] && p[2] == background_[2];
    }
    // Whether some pixel of the column within the row differs from the menu's background.
    bool Ink(const RECT& row, int x) const {
        for (int y = row.top; y < row.bottom; ++y)
            if (!Background(x, y)) return true;
        return false;
    }

    ClockMenu menu_;
    Win32PopupMenu popup_;
    HWND owner_ = nullptr;
    Seen seen_;
    std::array<std::uint8_t, 3> background_{};
};

// The item picture stands clear of its caption by a gap of plain menu background, and
// its transparent (fuchsia) pixels show the menu, not black.
TEST_F(PopupMenuLook, PictureIsTransparentAndClearOfItsCaption) {
    const RECT& row = seen_.rows[0];
    int x = row.left;
    while (x < row.right && !Ink(row, x)) ++x;
    const int pictureLeft = x;
    while (x < row.right && Ink(row, x)) ++x;
    const int pictureEnd = x;
    while (x < row.right && !Ink(row, x)) ++x;
    const int captionLeft = x;
    EXPECT_GE(captionLeft - pictureEnd, 3)
        << "the picture (x " << pictureLeft << " to " << pictureEnd - 1
        << ") and the caption's first ink at x " << captionLeft;
    int black = 0;
    for (int y = row.top; y < row.bottom; ++y) {
        for (int px = pictureLeft; px < pictureEnd; ++px) {
            const std::uint8_t* p = seen_.pixels.pixel(px, y);
            black += p[0] == 0 && p[1] == 0 && p[2] == 0;
        }
    }
    EXPECT_EQ(black, 0) << "black pixels where the picture is fuchsia (transparent) or grey";
    EXPECT_LE(pictureEnd - pictureLeft, 16) << "the picture is 16 pixels wide";
}

// The submenu's arrow is drawn at the right end of "Screen color" at the first opening.
TEST_F(PopupMenuLook, SubmenuArrowAtTheFirstOpening) {
    const RECT& row = seen_.rows[1];
    int ink = 0;
    for (int x = row.right - 20; x < row.right; ++x) ink += Ink(row, x);
    EXPECT_GT(ink, 0) << "nothing drawn in the last 20 columns of the submenu's row";
}

}  // namespace
}  // namespace dorvane
