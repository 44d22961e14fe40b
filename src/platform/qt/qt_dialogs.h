// The Dialogs port on Qt.
//
// Implements: modal message boxes owned by the clock and centred on it
// (caption, none/information/warning/error icon, one OK button, the text's own
// line breaks, "\r\n" included, and no others); the file-open chooser, owned
// by the clock too
// (Qt's own dialog: title, one filter entry "description (patterns)",
// initial folder, resizable, accepts a typed name of a file that does not
// exist). Both run a nested event loop, so the clock goes on ticking.
// Notices: the same box, not modal, shown without waiting; one at a time.
// Not: a read-only box (Qt's dialog has none); the desktop's native dialogs.
#pragma once

#include <QPointer>
#include <initializer_list>
#include <vector>

#include "ports/dialogs.h"

class QDialog;
class QWidget;

namespace dorvane {

class QtDialogs final : public Dialogs {
  public:
    void messageBox(const std::string& caption, const std::string& text, BoxIcon icon) override;
    void notice(const std::string& caption, const std::string& text, BoxIcon icon) override;
    std::optional<std::string> chooseFile(const std::string& title, const FileFilter& filter,
                                          const std::string& initialDir) override;

    // The clock's windows, in order of preference: the first one shown owns a box.
    void setOwners(std::initializer_list<QWidget*> owners) { owners_ = owners; }

  private:
    QWidget* owner() const;
    std::vector<QWidget*> owners_;
    QPointer<QDialog> notice_;  // the notice on screen, if any
};

// "*.wav;*.mid;*.mp3" with its description as Qt writes a filter entry.
std::string QtFilterEntry(const FileFilter& filter);

}  // namespace dorvane
