// The editable drop-down boxes (alarm hour and minute) on Qt.
//
// Implements: the items, the edit text both ways (every edit and every chosen
// item is written back to the model's text), completion of typed text from
// the items with the list dropped down while typing (a QCompleter popup over
// all items with the match selected), and the list closing on a choice.
// Not: a drop-down list of fixed height or owner drawing.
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

  private:
    void writeBack(const QString& text);

    ComboBox& control_;
    bool mirroring_ = false;
};

}  // namespace dorvane
