// One real widget per control of the form model, mirroring its properties.
//
// Every view mirrors the properties all controls share (bounds, visible,
// enabled, hint, cursor) through MirrorCommon, and its own ones in mirror().
// Hints become the widgets' tooltips, which hint_balloons.h draws as balloons.
#pragma once

#include <QRegion>
#include <QWidget>
#include <functional>
#include <memory>

#include "form/controls.h"
#include "form/fire.h"

namespace dorvane {

class ControlView {
  public:
    virtual ~ControlView() = default;
    ControlView() = default;
    ControlView(const ControlView&) = delete;
    ControlView& operator=(const ControlView&) = delete;

    virtual QWidget* widget() = 0;
    virtual Control& control() = 0;
    // Mirrors one changed property of the control.
    virtual void mirror(Property p) = 0;
    // The part of the window the control shows and takes presses in, in the
    // widget's own coordinates (the whole widget unless told otherwise).
    virtual QRegion shape() { return QRegion(widget()->rect()); }
    // Mirrors every property once (after creation).
    void mirrorAll();
};

// Bounds, visibility, enabled state, hint and cursor; true when p was one of them.
bool MirrorCommon(QWidget& widget, const Control& control, Property p);

// The view for a control of any kind, as a child of the given window.
std::unique_ptr<ControlView> MakeControlView(Control& control, QWidget* window);

}  // namespace dorvane
