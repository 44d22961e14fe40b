/*
 * Looks for an X server that accepts a connection and returns either that open connection or a
 * line saying what is wrong. An empty DISPLAY fails at once; otherwise Connect is tried, with
 * pauses of 200 ms, until it succeeds or the deadline passes.
 */
#include "platform/qt/display_check.h"

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace dorvane {

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::shared_ptr<xcb_connection_t> Connect(const std::string& display) {
    std::shared_ptr<xcb_connection_t> c(xcb_connect(display.c_str(), nullptr), [](auto* p) {
        if (p != nullptr) xcb_disconnect(p);
    });
    // xcb_connect returns an object even when it fails, so the error must be asked for; the
    // deleter then frees the failed connection.
    if (!c || xcb_connection_has_error(c.get()) != 0) return nullptr;
    return c;
}

}  // namespace

DisplayCheck CheckDisplay(int waitMs) {
    const std::string display = Env("DISPLAY");
    if (display.empty()) {
        const bool wayland = !Env("WAYLAND_DISPLAY").empty();
        return {false,
                wayland ? "dorvane: needs an X display (XWayland), but DISPLAY is not set"
                        : "dorvane: no display to show the clock on (DISPLAY is not set)",
                nullptr};
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (true) {
        if (auto connection = Connect(display)) return {true, "", std::move(connection)};
        // Checked after a try, so a waitMs of 0 still makes one attempt.
        if (std::chrono::steady_clock::now() >= deadline) {
            return {false, "dorvane: cannot open the X display \"" + display + "\"", nullptr};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

}  // namespace dorvane
