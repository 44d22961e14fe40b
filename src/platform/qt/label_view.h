// TLabel on Qt.
//
// Implements: the caption as plain text at the top-left, in the label's font
// and colour, on its back colour or transparent; a press fires onMouseDown, a
// left release inside fires onClick; presses never reach the window below.
// Not: accelerator characters ("&"), word wrap, auto-size (the model's bounds rule).
#pragma once

#include <QLabel>

#include "platform/qt/control_view.h"

namespace dorvane {

class LabelView final : public QLabel, public ControlView {
  public:
    LabelView(Label& control, QWidget* window);

    QWidget* widget() override { return this; }
    Control& control() override { return control_; }
    void mirror(Property p) override;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    Label& control_;
};

}  // namespace dorvane
