// The Dialogs port on Qt.
//
// Implements: modal message boxes (caption, none/information/warning/error
// icon, one OK button, "\r\n" shown as a line break); the file-open chooser
// (Qt's own dialog: title, one filter entry "description (patterns)",
// initial folder, resizable, accepts a typed name of a file that does not
// exist). Both run a nested event loop, so the clock goes on ticking.
// Notices: the same box, not modal, shown without waiting; one at a time.
// Not: a read-only box (Qt's dialog has none); the desktop's native dialogs.
#pragma once

#include <QPointer>

#include "platform/dialogs.h"

class QMessageBox;

namespace dorvane {

class QtDialogs final : public Dialogs {
  public:
    void messageBox(const std::string& caption, const std::string& text, BoxIcon icon) override;
    void notice(const std::string& caption, const std::string& text, BoxIcon icon) override;
    std::optional<std::string> chooseFile(const std::string& title, const FileFilter& filter,
                                          const std::string& initialDir) override;

  private:
    QPointer<QMessageBox> notice_;  // the notice on screen, if any
};

// "*.wav;*.mid;*.mp3" with its description as Qt writes a filter entry.
std::string QtFilterEntry(const FileFilter& filter);

}  // namespace dorvane
