#include "platform/qt/qt_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace dorvane {

std::string QtFilterEntry(const FileFilter& filter) {
    QString patterns = QString::fromStdString(filter.patterns);
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    return filter.description + " (" + patterns.simplified().toStdString() + ")";
}

namespace {

void Fill(QMessageBox& box, const std::string& caption, const std::string& text, BoxIcon icon) {
    box.setWindowTitle(QString::fromStdString(caption));
    QString body = QString::fromStdString(text);
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box.setText(body);
    box.setTextFormat(Qt::PlainText);
    switch (icon) {
        case BoxIcon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case BoxIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case BoxIcon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case BoxIcon::Error:
            box.setIcon(QMessageBox::Critical);
            break;
    }
    box.setStandardButtons(QMessageBox::Ok);
}

}  // namespace

void QtDialogs::messageBox(const std::string& caption, const std::string& text, BoxIcon icon) {
    QMessageBox box;
    Fill(box, caption, text, icon);
    box.exec();
}

void QtDialogs::notice(const std::string& caption, const std::string& text, BoxIcon icon) {
    if (notice_) return;
    auto* box = new QMessageBox;
    Fill(*box, caption, text, icon);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    notice_ = box;
    box->show();
}

std::optional<std::string> QtDialogs::chooseFile(const std::string& title, const FileFilter& filter,
                                                 const std::string& initialDir) {
    QFileDialog dialog(nullptr, QString::fromStdString(title), QString::fromStdString(initialDir),
                       QString::fromStdString(QtFilterEntry(filter)));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::AnyFile);  // a typed name of a missing file is taken
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setSizeGripEnabled(true);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return std::nullopt;
    return QFileInfo(files.first()).absoluteFilePath().toStdString();
}

}  // namespace dorvane
