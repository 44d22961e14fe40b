/*
 * Turns the model's cursor shapes into Qt cursors, with one replaceable hand picture shared by the
 * whole process.
 */
#include "platform/qt/cursors.h"

#include <QPixmap>
#include <optional>

#include "platform/qt/picture_image.h"

namespace dorvane {
namespace {

constexpr int kHotX = 12;
constexpr int kHotY = 5;

std::optional<QCursor>& Hand() {
    static std::optional<QCursor> hand;
    return hand;
}

}  // namespace

void SetHandCursorPicture(const Picture& picture) {
    QImage image = ImageFromPicture(picture);
    // An unusable picture leaves the current hand as it is.
    if (image.isNull()) return;
    // Widgets hold their own copy of a cursor, so those already given the hand keep the old one.
    Hand() = QCursor(QPixmap::fromImage(image), kHotX, kHotY);
}

QCursor CursorFor(CursorShape shape) {
    switch (shape) {
        case CursorShape::Hand:
            return Hand() ? *Hand() : QCursor(Qt::PointingHandCursor);
        case CursorShape::SizeAll:
            return QCursor(Qt::SizeAllCursor);
        case CursorShape::Default:
            break;
    }
    return QCursor(Qt::ArrowCursor);
}

}  // namespace dorvane
