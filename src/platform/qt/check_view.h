// The loop check box on Qt.
//
// Implements: the checked state both ways: a user's click sets the model's
// state, which runs the box's click handler (the model does that, as for a
// change made by the program); no caption.
// Not: a caption, the third (grey) state.
#pragma once

#include <QCheckBox>

#include "platform/qt/control_view.h"

namespace dorvane {

class CheckView final : public QCheckBox, public ControlView {
  public:
    CheckView(CheckBox& control, QWidget* window);

    QWidget* widget() override { return this; }
    Control& control() override { return control_; }
    void mirror(Property p) override;

  private:
    CheckBox& control_;
};

}  // namespace dorvane
