#include "platform/qt/combo_view.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <vector>

#include "form/drop_list_place.h"
#include "platform/qt/fonts.h"

namespace dorvane {

namespace {

constexpr int kVisibleItems = 8;
constexpr int kListMinWidth = 56;  // the box is narrower than two digits and a scroll bar

Rect ToRect(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

}  // namespace

ComboView::ComboView(ComboBox& control, QWidget* window) : QComboBox(window), control_(control) {
    setObjectName(QString::fromStdString(control.name()));
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(kVisibleItems);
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
    if (e->type() == QEvent::Hide && completer_ != nullptr) completer_->popup()->hide();
    return QComboBox::event(e);
}

void ComboView::makeEditable() {
    mirroring_ = true;
    setEditable(true);
    // The box's own completer would complete inline ("5" would become "50") or, as a
    // popup, place its list over the panel's buttons. This one only offers the items that
    // begin with the typed text, in a list placed here, and is driven from the edits.
    setCompleter(nullptr);
    completer_ = new QCompleter(model(), this);
    completer_->setCompletionMode(QCompleter::PopupCompletion);
    completer_->setCaseSensitivity(Qt::CaseInsensitive);
    completer_->setMaxVisibleItems(kVisibleItems);
    completer_->setWidget(lineEdit());
    completer_->popup()->setTextElideMode(Qt::ElideNone);
    // Installed after the completer's own filter, so it sees the list's events first.
    completer_->popup()->installEventFilter(this);
    connect(completer_, qOverload<const QString&>(&QCompleter::activated), this,
            [this](const QString& item) { setEditText(item); });
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) { complete(t); });
    setEditText(QString::fromStdString(control_.text()));
    mirroring_ = false;
}

void ComboView::complete(const QString& typed) {
    QAbstractItemView* list = completer_->popup();
    if (typed.isEmpty()) {
        list->hide();
        return;
    }
    completer_->setCompletionPrefix(typed);
    const int rows = std::min(completer_->completionCount(), kVisibleItems);
    if (rows == 0) {
        list->hide();
        return;
    }
    completer_->complete();  // shows the list where Qt would: moved at once, before it is drawn
    const int height = list->sizeHintForRow(0) * rows + 2 * list->frameWidth();
    place(list, QSize(std::max(width(), kListMinWidth), height));
}

// A press outside the typing list closes it; the completer would stop there, Qt on X11
// passes no press on and drops the release of a press that closed a list. So the control
// under the pointer gets the click here, as if the list had not been open.
bool ComboView::eventFilter(QObject* watched, QEvent* e) {
    QAbstractItemView* list = completer_ != nullptr ? completer_->popup() : nullptr;
    if (list == nullptr || watched != list || e->type() != QEvent::MouseButtonPress)
        return QComboBox::eventFilter(watched, e);
    auto* press = static_cast<QMouseEvent*>(e);
    const QPoint global = press->globalPosition().toPoint();
    if (list->rect().contains(list->mapFromGlobal(global))) return false;
    list->hide();
    QPointer<QWidget> target = window()->childAt(window()->mapFromGlobal(global));
    if (target.isNull() || !target->isEnabled()) return true;
    const QPointF local = target->mapFromGlobal(press->globalPosition());
    QMouseEvent down(QEvent::MouseButtonPress, local, local, press->globalPosition(),
                     press->button(), press->buttons(), press->modifiers(),
                     press->pointingDevice());
    QCoreApplication::sendEvent(target, &down);
    if (target.isNull()) return true;
    QMouseEvent up(QEvent::MouseButtonRelease, local, local, press->globalPosition(),
                   press->button(), press->buttons() & ~press->button(), press->modifiers(),
                   press->pointingDevice());
    QCoreApplication::sendEvent(target, &up);
    return true;
}

void ComboView::showPopup() {
    QComboBox::showPopup();
    if (QWidget* list = view()->window(); list != nullptr && list != window())
        place(list, list->size());
}

void ComboView::place(QWidget* list, QSize size) {
    std::vector<Rect> buttons;
    for (const QPushButton* b : window()->findChildren<QPushButton*>()) {
        if (b->isVisible())
            buttons.push_back(ToRect(QRect(b->mapToGlobal(QPoint(0, 0)), b->size())));
    }
    const QScreen* shown = screen();
    const QRect area = shown != nullptr ? shown->availableGeometry() : QRect();
    const Rect to = DropListPlace(ToRect(QRect(mapToGlobal(QPoint(0, 0)), QWidget::size())),
                                  size.width(), size.height(), ToRect(area), buttons);
    list->setGeometry(to.x, to.y, to.w, to.h);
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
