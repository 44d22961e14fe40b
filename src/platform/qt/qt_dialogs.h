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
// Every box on screen stays above both of the clock's windows: a box opened before
// the main window was up (a notice of start-up) is made its transient and raised
// when the main window shows or is raised (clockRaised), so that the window manager
// keeps it above the clock from then on.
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

    // The clock's windows, top first: the first one shown owns a box.
    void setOwners(std::initializer_list<QWidget*> owners) { owners_ = owners; }
    // The clock's top window has been shown or raised: the boxes on screen go above it.
    void clockRaised();

  private:
    QWidget* owner() const;
    // Keeps `box` in the list of boxes on screen while it lives.
    void track(QWidget* box);
    std::vector<QWidget*> owners_;
    QPointer<QDialog> notice_;             // the notice on screen, if any
    std::vector<QPointer<QWidget>> open_;  // the boxes made and not yet destroyed
};

// "*.wav;*.mid;*.mp3" with its description as Qt writes a filter entry.
std::string QtFilterEntry(const FileFilter& filter);

}  // namespace dorvane
