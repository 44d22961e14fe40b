// The editable drop-down boxes (alarm hour and minute) on Qt.
//
// Implements: the items, the edit text both ways (every edit and every chosen
// item is written back to the model's text), the list dropped down by its
// arrow and closing on a choice; typed text stays as typed (Return takes it
// as it is, as Apply does); the line edit made when the box is first shown,
// so that a clock whose boxes stay hidden lays out no text at start-up.
// Not: completion of typed text from the items (it made "5" into "50" and its
// list covered Apply), a drop-down list of fixed height, owner drawing.
#pragma once

#include <QComboBox>

#include "platform/qt/control_view.h"

namespace dorvane {

class ComboView final : public QComboBox, public ControlView {
  public:
    ComboView(ComboBox& control, QWidget* window);

    QWidget* widget() override { return this; }
    Control& control() override { return control_; }
    void mirror(Property p) override;

  protected:
    bool event(QEvent* e) override;

  private:
    void makeEditable();
    void writeBack(const QString& text);

    ComboBox& control_;
    bool mirroring_ = false;
};

}  // namespace dorvane
