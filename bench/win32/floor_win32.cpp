// The floor of a desktop clock on Windows: a bare 202 x 140 layered window with per-pixel
// alpha (UpdateLayeredWindow from a 32-bit DIB section), redrawn once a second on the
// wall-clock second, and nothing else: no taskbar button, no controls, no fonts. The
// Windows side-by-side benchmark (bench/win32/side-by-side.sh) compares the clock with it.
#include <windows.h>

#include <cstdint>

namespace {

constexpr int kW = 202;
constexpr int kH = 140;
constexpr UINT_PTR kTimer = 1;

std::uint32_t* pixels = nullptr;
HDC memoryDc = nullptr;
int seconds = 0;

// Milliseconds to 5 ms past the next wall-clock second.
UINT MsToNextSecond() {
    SYSTEMTIME now;
    GetSystemTime(&now);
    return 1000u - now.wMilliseconds + 5u;
}

// Premultiplied B, G, R, A: a chequer of two alphas that moves each second.
void Draw() {
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const std::uint32_t a = (x + y + seconds) % 2 ? 0xC0 : 0xFF;
            pixels[y * kW + x] = a << 24 | (a * 0x40 / 255) << 16 | (a * 0x80 / 255) << 8 | a;
        }
    }
}

void Present(HWND window) {
    POINT from{0, 0};
    SIZE size{kW, kH};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    UpdateLayeredWindow(window, nullptr, nullptr, &size, memoryDc, &from, 0, &blend, ULW_ALPHA);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
    switch (message) {
        case WM_TIMER:
            if (wp != kTimer) break;
            ++seconds;
            Draw();
            Present(window);
            SetTimer(window, kTimer, MsToNextSecond(), nullptr);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window, message, wp, lp);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"FloorWin32";
    if (!RegisterClassW(&wc)) return 1;
    HWND window = CreateWindowExW(WS_EX_LAYERED | WS_EX_TOOLWINDOW, L"FloorWin32", L"floor-win32",
                                  WS_POPUP, 100, 100, kW, kH, nullptr, nullptr, instance, nullptr);
    if (!window) return 1;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = kW;
    info.bmiHeader.biHeight = -kH;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dib) return 1;
    pixels = static_cast<std::uint32_t*>(bits);
    memoryDc = CreateCompatibleDC(nullptr);
    SelectObject(memoryDc, dib);

    Draw();
    Present(window);
    ShowWindow(window, SW_SHOWNA);
    SetTimer(window, kTimer, MsToNextSecond(), nullptr);

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
}
