#include "platform/qt/taskbar_button.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "platform/qt/x11_session.h"

namespace dorvane::taskbar {
namespace {

struct Entry {
    QPointer<QWidget> window;
    bool carrier = false;
};

std::vector<Entry>& Windows() {
    static std::vector<Entry> windows;
    return windows;
}

bool& ButtonVisible() {
    static bool visible = true;
    return visible;
}

void Apply(const Entry& e) {
    if (!e.window) return;
    x11::SetSkipTaskbar(e.window, !(e.carrier && ButtonVisible()));
    // One clock, one entry in the window switcher, with or without its button.
    if (!e.carrier) x11::SetSkipSwitcher(e.window);
}

}  // namespace

void Register(QWidget* window, bool carrier) {
    Windows().push_back({window, carrier});
}

void Unregister(QWidget* window) {
    auto& w = Windows();
    w.erase(std::remove_if(w.begin(), w.end(), [&](const Entry& e) { return e.window == window; }),
            w.end());
}

void SetButtonVisible(bool visible) {
    ButtonVisible() = visible;
    for (const Entry& e : Windows()) Apply(e);
}

void AfterShow(QWidget* window) {
    // The show event comes before the window is mapped; the state message must
    // reach the window manager after the map request, so it goes out from the loop.
    QTimer::singleShot(0, window, [window] {
        for (const Entry& e : Windows())
            if (e.window == window) Apply(e);
    });
}

}  // namespace dorvane::taskbar
