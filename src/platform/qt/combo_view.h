// The editable drop-down boxes (alarm hour and minute) on Qt.
//
// Implements: the items, the edit text both ways (every edit and every chosen
// item is written back to the model's text); completion from the items while
// typing: a list of the items that begin with the typed text drops down as the
// user types and closes when one is chosen; typed text stays as typed unless an
// item is chosen (Return with no item picked takes the text as it is, as Apply
// does: "5" stays "5", never "50"); the box's own list, dropped down by its
// arrow, closing on a choice; both lists open where they cover no push button of
// the window (drop_list_place.h), so that Apply is never hidden; a press outside
// the typing list closes it and goes on to the control under the pointer (one
// click on Apply applies, one on the other box types there); the line edit
// made when the box is first shown, so that a clock whose boxes stay hidden lays
// out no text at start-up.
// Not: inline completion, owner drawing.
#pragma once

#include <QComboBox>

#include "platform/qt/control_view.h"

class QCompleter;

namespace dorvane {

class ComboView final : public QComboBox, public ControlView {
  public:
    ComboView(ComboBox& control, QWidget* window);

    QWidget* widget() override { return this; }
    Control& control() override { return control_; }
    void mirror(Property p) override;
    void showPopup() override;

  protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void makeEditable();
    void writeBack(const QString& text);
    void complete(const QString& typed);
    // Moves a list window of `size` to its place beside the box.
    void place(QWidget* list, QSize size);

    ComboBox& control_;
    QCompleter* completer_ = nullptr;
    bool mirroring_ = false;
};

}  // namespace dorvane
