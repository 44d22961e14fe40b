#include "form/fire.h"

#include <exception>

namespace dorvane {

void Fire(const std::function<void()>& handler) {
    if (!handler) return;
    try {
        handler();
    } catch (const std::exception&) {
        // Contained: see the header.
    }
}

void Fire(const std::function<void(MouseButton)>& handler, MouseButton button) {
    if (!handler) return;
    try {
        handler(button);
    } catch (const std::exception&) {
        // Contained, as above.
    }
}

}  // namespace dorvane
