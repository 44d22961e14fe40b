// Qt's mouse buttons as the form model's.
#pragma once

#include <qnamespace.h>

#include <optional>

#include "ports/geometry.h"

namespace dorvane {

// Translates a Qt button to the model's, giving nullopt for buttons it has no value for, so
// callers must test the result before firing a handler.
inline std::optional<MouseButton> ButtonOf(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton:
            return MouseButton::Left;
        case Qt::RightButton:
            return MouseButton::Right;
        case Qt::MiddleButton:
            return MouseButton::Middle;
        default:
            return std::nullopt;
    }
}

}  // namespace dorvane
