/*
 * A push button that takes its caption and font from the model and passes each click to the
 * model's onClick through Fire.
 */
#include "platform/qt/button_view.h"

#include "platform/qt/fonts.h"

namespace dorvane {

ButtonView::ButtonView(Button& control, QWidget* window) : QPushButton(window), control_(control) {
    setObjectName(QString::fromStdString(control.name()));
    // In a QDialog a push button is auto-default, so Enter could press it.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { Fire(control_.onClick); });
}

void ButtonView::mirror(Property p) {
    if (MirrorCommon(*this, control_, p)) return;
    if (p == Property::Caption)
        setText(QString::fromStdString(control_.caption()));
    else if (p == Property::Font)
        setFont(QtFont(control_.font()));
}

}  // namespace dorvane
