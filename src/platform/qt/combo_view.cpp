#include "platform/qt/combo_view.h"

#include <QEvent>

#include "platform/qt/fonts.h"

namespace dorvane {

ComboView::ComboView(ComboBox& control, QWidget* window) : QComboBox(window), control_(control) {
    setObjectName(QString::fromStdString(control.name()));
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(8);
    setFont(QtFont(Font{}));
    // The form's boxes are narrow: a slim arrow leaves the two digits readable.
    setStyleSheet(
        QStringLiteral("QComboBox { padding: 0px 0px 0px 2px; }"
                       "QComboBox::drop-down { width: 12px; }"));
    connect(this, &QComboBox::editTextChanged, this, [this](const QString& t) { writeBack(t); });
    connect(this, &QComboBox::textActivated, this, [this](const QString& t) { writeBack(t); });
}

bool ComboView::event(QEvent* e) {
    // Made editable when first shown: the line edit lays out text, and the first text laid
    // out reads the whole font database, which the clock need not do before its face is on
    // screen (the boxes start hidden, in the alarm panel).
    if (e->type() == QEvent::Show && !isEditable()) makeEditable();
    return QComboBox::event(e);
}

void ComboView::makeEditable() {
    mirroring_ = true;
    setEditable(true);
    // What the user types is what the box holds: no completion from the items (an editable
    // box completes inline by default, so "5" would become "50"), and no list dropping
    // down while typing, where it would cover Apply and swallow the click on it.
    setCompleter(nullptr);
    setEditText(QString::fromStdString(control_.text()));
    mirroring_ = false;
}

void ComboView::writeBack(const QString& text) {
    if (mirroring_) return;
    control_.setText(text.toStdString());
}

void ComboView::mirror(Property p) {
    if (MirrorCommon(*this, control_, p)) return;
    mirroring_ = true;
    if (p == Property::Items) {
        clear();
        for (const std::string& item : control_.items()) addItem(QString::fromStdString(item));
        setEditText(QString::fromStdString(control_.text()));
    } else if (p == Property::Text) {
        const QString text = QString::fromStdString(control_.text());
        if (currentText() != text) setEditText(text);
    }
    mirroring_ = false;
}

}  // namespace dorvane
