// The push buttons (Apply, Cancel) on Qt.
//
// Implements: caption, font, a click fires onClick.
// Not: default or cancel buttons (Enter and Escape do nothing special).
#pragma once

#include <QPushButton>

#include "platform/qt/control_view.h"

namespace dorvane {

class ButtonView final : public QPushButton, public ControlView {
  public:
    ButtonView(Button& control, QWidget* window);

    QWidget* widget() override { return this; }
    Control& control() override { return control_; }
    void mirror(Property p) override;

  private:
    Button& control_;
};

}  // namespace dorvane
