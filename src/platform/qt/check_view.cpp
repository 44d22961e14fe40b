/*
 * Keeps a Qt check box and the model's checked state equal in both directions.
 */
#include "platform/qt/check_view.h"

namespace dorvane {

CheckView::CheckView(CheckBox& control, QWidget* window) : QCheckBox(window), control_(control) {
    setObjectName(QString::fromStdString(control.name()));
    // Unlike toggled, clicked is not emitted by setChecked(), so mirror() does not come back
    // through here.
    connect(this, &QCheckBox::clicked, this, [this](bool checked) {
        try {
            control_.setChecked(checked);
        } catch (const std::exception&) {
            // Contained: the form's click handler reports its own errors.
        }
    });
}

void CheckView::mirror(Property p) {
    if (MirrorCommon(*this, control_, p)) return;
    if (p == Property::Checked && isChecked() != control_.checked()) {
        // Keeps toggled from being emitted for a change that came from the model.
        const QSignalBlocker block(this);
        setChecked(control_.checked());
    }
}

}  // namespace dorvane
