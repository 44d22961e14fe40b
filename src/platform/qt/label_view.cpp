/*
 * Shows a label of the form model as a Qt label and passes mouse input back. Model changes arrive
 * through mirror, which copies the named property into the widget; presses and releases fire the
 * model's handlers.
 */
#include "platform/qt/label_view.h"

#include <QMouseEvent>

#include "platform/qt/fonts.h"
#include "platform/qt/mouse_buttons.h"

namespace dorvane {

LabelView::LabelView(Label& control, QWidget* window) : QLabel(window), control_(control) {
    setObjectName(QString::fromStdString(control.name()));
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(false);
    setMargin(0);
    setIndent(0);
}

void LabelView::mirror(Property p) {
    // Properties that MirrorCommon reports as handled go no further.
    if (MirrorCommon(*this, control_, p)) return;
    switch (p) {
        case Property::Caption:
            setText(QString::fromStdString(control_.caption()));
            break;
        case Property::Font:
            setFont(QtFont(control_.font()));
            break;
        case Property::Colour: {
            QPalette palette = this->palette();
            const Colour c = control_.colour();
            const Colour b = control_.backColour();
            palette.setColor(QPalette::WindowText, QColor(c.r, c.g, c.b));
            palette.setColor(QPalette::Window, QColor(b.r, b.g, b.b));
            setPalette(palette);
            setAutoFillBackground(!control_.transparent());
            update();
            break;
        }
        default:
            break;
    }
}

void LabelView::mousePressEvent(QMouseEvent* event) {
    // Accepted even for a button the model lacks, so Qt does not pass the press on to the parent
    // window.
    event->accept();
    if (auto button = ButtonOf(event->button())) Fire(control_.onMouseDown, *button);
}

void LabelView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // Qt sends the release to the widget that was pressed even if the pointer has left it, so the
    // position decides whether it was a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Fire(control_.onClick);
}

}  // namespace dorvane
