// The Windows program at a monitor's scale: the scale a DPI gives, and the whole clock
// following WM_DPICHANGED. Wine sends no WM_DPICHANGED (it has one DPI for every screen), so
// the test sends it to the face's window as Windows does when the clock crosses onto a
// monitor of another DPI, with the rectangle Windows would suggest.
#include "platform/win32/screen_scale.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>

#include "app/tform1.h"
#include "face/face_assets.h"
#include "face/face_scale.h"
#include "face/glyph.h"
#include "platform/win32/cursors.h"
#include "platform/win32/registry_settings_key.h"
#include "platform/win32/win32_adapters.h"
#include "win32/win32_test_support.h"

namespace dorvane {
namespace {

using namespace std::chrono_literals;

TEST(ScreenScale, EachDpiGivesTheClocksScaleAndItsHandCursor) {
    struct Case {
        int dpi;
        ClockScale scale;
        int cursor;
    };
    for (const Case& c :
         {Case{0, {1.0, 1}, 32}, Case{72, {1.0, 1}, 32}, Case{96, {1.0, 1}, 32},
          Case{120, {1.25, 2}, 32}, Case{144, {1.5, 2}, 64}, Case{168, {1.75, 2}, 64},
          Case{192, {2.0, 2}, 64}, Case{240, {2.0, 2}, 64}, Case{288, {2.0, 2}, 64}}) {
        SCOPED_TRACE(c.dpi);
        const ClockScale got = ClockScaleForDpi(c.dpi);
        EXPECT_EQ(got, c.scale);
        EXPECT_EQ(HandCursorSize(got.ratio), c.cursor);
    }
}

Rect WindowRect(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

BOOL CALLBACK FindCombo(HWND child, LPARAM found) {
    wchar_t name[32] = {};
    GetClassNameW(child, name, 32);
    if (lstrcmpiW(name, L"ComboBox") != 0) return TRUE;
    *reinterpret_cast<HWND*>(found) = child;
    return FALSE;
}

TEST(ScreenScale, TheClockFollowsWmDpiChangedToEachScaleAndBack) {
    const std::string assets = DORVANE_ASSETS_DIR;
    win32test::ScratchKey scratch("dpi change");
    RegistrySettingsKey settings(scratch.path());
    const int startDpi = MonitorDpi(nullptr);
    SetClockScale(ClockScaleForDpi(startDpi));
    Win32Adapters win;
    Ports ports{settings,    win.runKey,  win.alarmDevice, win.clickDevice, win.shell,
                win.desktop, win.dialogs, win.alphaForm,   win.mainWindow,  win.clock,
                win.process, win.balloon, win.popupMenu};
    const int startPictures = CurrentClockScale().pictures;
    TForm1 form(ports, LoadFaceAssets(assets, startPictures), LoadUiAssets(assets, startPictures));
    struct Detach {
        Win32Adapters& win;
        ~Detach() { win.detach(); }
    } detach{win};
    win.usePictureScale = [&form, &assets](int scale) {
        form.UsePictures(LoadFaceAssets(assets, scale), LoadUiAssets(assets, scale));
    };
    win.attach(form);
    form.FormCreate();
    form.Form.setVisible(true);
    win32test::PumpFor(100ms);

    // The face of the clock's minute at a ratio, as compose-face makes it.
    const auto expectedFace = [&form, &assets](const ClockScale& scale, const LocalTime& t) {
        FaceAssets faces = LoadFaceAssets(assets, scale.pictures);
        const auto two = [](int v) { return std::to_string(v / 10) + std::to_string(v % 10); };
        Bitmap face;
        ComposeFace(ThemeSources(faces, *ThemeRowOfWord("Marine")),
                    DigitsOf(two(t.hour), two(t.minute)), form.AlarmDigits(), face);
        const FaceScale shown = FaceScaleFor(scale.ratio, 202, 140);
        return shown.reduce ? ScaleDown(face, shown.width, shown.height) : face;
    };

    const HWND face = win.alphaForm.hwnd();
    const HWND main = win.mainView.hwnd();
    HWND combo = nullptr;
    EnumChildWindows(main, FindCombo, reinterpret_cast<LPARAM>(&combo));
    ASSERT_NE(combo, nullptr);
    const Rect start = WindowRect(face);
    ASSERT_EQ(start.w, DeviceLength(202, ClockScaleForDpi(startDpi).ratio));

    int step = 0;
    for (int dpi : {192, 144, 96}) {
        SCOPED_TRACE(dpi);
        ++step;
        const ClockScale scale = ClockScaleForDpi(dpi);
        const int w = DeviceLength(202, scale.ratio), h = DeviceLength(140, scale.ratio);
        // Windows' suggestion: the window moved onto the monitor, at that monitor's size.
        const Rect place{start.x + 40 * step, start.y + 20 * step, w, h};
        RECT suggested{place.x, place.y, place.x + w, place.y + h};
        const LocalTime before = win.clock.now();
        SendMessageW(face, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(&suggested));
        // Windows tells the main window as well: the change is made once.
        SendMessageW(main, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(&suggested));
        win32test::PumpFor(50ms);
        const LocalTime after = win.clock.now();

        EXPECT_EQ(CurrentClockScale(), scale);
        EXPECT_EQ(win.desktop.pixelRatio(), scale.ratio);
        EXPECT_EQ(WindowRect(face), place);
        EXPECT_EQ(WindowRect(main), place);
        // The clock's place is the suggestion's corner, in device pixels; its size its units.
        EXPECT_EQ(form.Form.bounds(), (Rect{place.x, place.y, 202, 140}));
        EXPECT_EQ(win.alphaForm.bounds(), place);
        // The hours' box at its place and size at the scale.
        RECT box{};
        GetWindowRect(combo, &box);
        MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&box), 2);
        EXPECT_EQ(box.left, DeviceLength(65, scale.ratio));
        EXPECT_EQ(box.top, DeviceLength(20, scale.ratio));
        EXPECT_EQ(box.right - box.left, DeviceLength(37, scale.ratio));

        // The face shown is compose-face's at that ratio (2 x reduced between 1 and 2).
        const Bitmap& shown = win.alphaForm.lastPicture();
        ASSERT_EQ(shown.width, w);
        ASSERT_EQ(shown.height, h);
        if (before.minute == after.minute) {
            EXPECT_TRUE(shown.pixels == expectedFace(scale, after).pixels)
                << "the face shown differs from compose-face's at " << scale.ratio;
        }
    }
    // The same scale again changes nothing, not even the place.
    const Rect at = WindowRect(face);
    RECT elsewhere{at.x + 100, at.y + 100, at.x + 100 + at.w, at.y + 100 + at.h};
    SendMessageW(face, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&elsewhere));
    EXPECT_EQ(WindowRect(face), at);
    EXPECT_EQ(CurrentClockScale(), ClockScaleForDpi(96));
    SetClockScale(ClockScaleForDpi(startDpi));
}

}  // namespace
}  // namespace dorvane
