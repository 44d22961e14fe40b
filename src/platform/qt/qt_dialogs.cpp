#include "platform/qt/qt_dialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/qt/x11_session.h"

namespace dorvane {

std::string QtFilterEntry(const FileFilter& filter) {
    QString patterns = QString::fromStdString(filter.patterns);
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    return filter.description + " (" + patterns.simplified().toStdString() + ")";
}

QWidget* QtDialogs::owner() const {
    for (QWidget* w : owners_) {
        if (w != nullptr && w->isVisible()) return w;
    }
    return nullptr;
}

void QtDialogs::track(QWidget* box) {
    std::erase_if(open_, [](const QPointer<QWidget>& b) { return b.isNull(); });
    open_.emplace_back(box);
}

void QtDialogs::clockRaised() {
    QWidget* top = owners_.empty() ? nullptr : owners_.front();
    if (top == nullptr || !top->isVisible()) return;
    std::erase_if(open_, [](const QPointer<QWidget>& b) { return b.isNull(); });
    for (const QPointer<QWidget>& box : open_) {
        if (!box->isVisible()) continue;
        // The window manager keeps a transient above its owner, also when the owner is
        // raised later (a drag raises the main window).
        x11::SetTransientFor(box, top);
        box->raise();
    }
}

namespace {

// Dresses an empty dialog as a message box: icon, the text with its own line
// breaks and no others, one OK button.
void Fill(QDialog& box, const std::string& caption, const std::string& text, BoxIcon icon) {
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setWindowTitle(QString::fromStdString(caption));
    box.setModal(true);

    QStyle::StandardPixmap picture = QStyle::SP_CustomBase;
    switch (icon) {
        case BoxIcon::None:
            break;
        case BoxIcon::Information:
            picture = QStyle::SP_MessageBoxInformation;
            break;
        case BoxIcon::Warning:
            picture = QStyle::SP_MessageBoxWarning;
            break;
        case BoxIcon::Error:
            picture = QStyle::SP_MessageBoxCritical;
            break;
    }
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    if (picture != QStyle::SP_CustomBase) {
        auto* iconLabel = new QLabel(&box);
        const int size = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
        iconLabel->setPixmap(box.style()->standardIcon(picture, nullptr, &box).pixmap(size, size));
        iconLabel->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
        row->addWidget(iconLabel);
    }
    // The text's own line breaks and no others: a line is never wrapped.
    QString body = QString::fromStdString(text);
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    auto* textLabel = new QLabel(body, &box);
    textLabel->setObjectName(QStringLiteral("MessageText"));
    textLabel->setTextFormat(Qt::PlainText);
    textLabel->setWordWrap(false);
    textLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(textLabel, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    buttons->setCenterButtons(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) ok->setDefault(true);

    auto* layout = new QVBoxLayout(&box);
    layout->addLayout(row);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    if (QWidget* clock = box.parentWidget()) {
        // Centred on the clock itself (Qt would centre the frame by a guess of its size),
        // kept on the clock's screen.
        box.adjustSize();
        QPoint topLeft = clock->geometry().center() - QPoint(box.width() / 2, box.height() / 2);
        if (QScreen* screen = clock->screen()) {
            const QRect area = screen->availableGeometry();
            topLeft.setX(std::clamp(topLeft.x(), area.left(),
                                    std::max(area.left(), area.right() + 1 - box.width())));
            topLeft.setY(std::clamp(topLeft.y(), area.top(),
                                    std::max(area.top(), area.bottom() + 1 - box.height())));
        }
        box.setGeometry(QRect(topLeft, box.size()));  // the box itself, not its frame
    }
}

}  // namespace

void QtDialogs::messageBox(const std::string& caption, const std::string& text, BoxIcon icon) {
    // Over the clock, which owns it, and centred on it.
    QDialog box(owner());
    Fill(box, caption, text, icon);
    track(&box);
    box.exec();
}

void QtDialogs::notice(const std::string& caption, const std::string& text, BoxIcon icon) {
    if (notice_) return;
    auto* box = new QDialog(owner());
    Fill(*box, caption, text, icon);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    notice_ = box;
    track(box);
    box->show();
}

std::optional<std::string> QtDialogs::chooseFile(const std::string& title, const FileFilter& filter,
                                                 const std::string& initialDir) {
    QFileDialog dialog(owner(), QString::fromStdString(title), QString::fromStdString(initialDir),
                       QString::fromStdString(QtFilterEntry(filter)));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::AnyFile);  // a typed name of a missing file is taken
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setSizeGripEnabled(true);
    track(&dialog);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return std::nullopt;
    return QFileInfo(files.first()).absoluteFilePath().toStdString();
}

}  // namespace dorvane
