// The floor of a desktop clock on X11: a bare 202 x 140 window with a 32-bit
// ARGB visual, redrawn once a second on the wall-clock second, and nothing
// else. The side-by-side benchmark compares the clock with it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum { W = 202, H = 140 };

// The extra 5 ms makes the wake-up land just after the second has turned, not just before it. The
// result runs from 1005 at 0 ms down to 6 at 999 ms.
static int MsToNextSecond() {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return 1000 - static_cast<int>(now.tv_nsec / 1000000) + 5;
}

static void Draw(uint32_t* pixels, int seconds) {
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const uint32_t a = (x + y + seconds) % 2 ? 0xC0 : 0xFF;
            // Colour is premultiplied by alpha: 0xC0 gives 0xC03060C0 and 0xFF gives 0xFF4080FF.
            pixels[y * W + x] = a << 24 | (a * 0x40 / 255) << 16 | (a * 0x80 / 255) << 8 | a;
        }
    }
}

int main() {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return 1;
    XVisualInfo vi;
    if (!XMatchVisualInfo(d, DefaultScreen(d), 32, TrueColor, &vi)) return 1;
    XSetWindowAttributes attrs;
    memset(&attrs, 0, sizeof attrs);
    // A 32-bit visual that differs from the parent's needs its own colormap and an explicit border
    // pixel, or X answers BadMatch. The zeroed attributes supply border and background 0.
    attrs.colormap = XCreateColormap(d, DefaultRootWindow(d), vi.visual, AllocNone);
    attrs.override_redirect = False;
    Window w = XCreateWindow(d, DefaultRootWindow(d), 100, 100, W, H, 0, 32, InputOutput, vi.visual,
                             CWColormap | CWBorderPixel | CWBackPixel, &attrs);
    XStoreName(d, w, "floor-xlib");
    XSelectInput(d, w, ExposureMask);
    XMapWindow(d, w);
    GC gc = XCreateGC(d, w, 0, nullptr);
    auto* pixels = static_cast<uint32_t*>(malloc(sizeof(uint32_t) * W * H));
    // The image keeps this pointer without copying, so what Draw writes is what the next XPutImage
    // sends.
    XImage* image =
        XCreateImage(d, vi.visual, 32, ZPixmap, 0, reinterpret_cast<char*>(pixels), W, H, 32, 0);
    int seconds = 0;
    struct pollfd fd = {ConnectionNumber(d), POLLIN, 0};
    for (;;) {
        // Empty Xlib's own queue before polling: events already read from the socket would not
        // wake poll.
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == Expose) XPutImage(d, w, gc, image, 0, 0, 0, 0, W, H);
        }
        // Only a timeout advances the picture. An event leads back to the queue, and the wait is
        // then computed afresh from the clock.
        if (poll(&fd, 1, MsToNextSecond()) == 0) {
            Draw(pixels, ++seconds);
            XPutImage(d, w, gc, image, 0, 0, 0, 0, W, H);
            XFlush(d);
        }
    }
}
