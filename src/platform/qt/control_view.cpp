/*
 * Creates the Qt widget that stands for a model control and copies the properties shared by all
 * kinds. MakeControlView picks the view by the control's dynamic type, then mirrorAll() feeds it
 * the properties one by one. The button, check and combo views try MirrorCommon first and handle a
 * property themselves when it returns false.
 */
#include "platform/qt/control_view.h"

#include <exception>

#include "form/fire.h"
#include "platform/qt/button_view.h"
#include "platform/qt/check_view.h"
#include "platform/qt/combo_view.h"
#include "platform/qt/cursors.h"
#include "platform/qt/label_view.h"
#include "platform/qt/picture_view.h"
#include "platform/qt/screen_scale.h"

namespace dorvane {

// The order matters: Visible comes last, so a widget is not shown before its bounds and contents
// are set. Items may follow Text because ComboView sets the edit text again after refilling its
// list.
void ControlView::mirrorAll() {
    for (Property p :
         {Property::Bounds, Property::Enabled, Property::Hint, Property::Cursor, Property::Caption,
          Property::Text, Property::Items, Property::Checked, Property::Picture, Property::Animate,
          Property::Font, Property::Colour, Property::Visible})
        mirror(p);
}

bool MirrorCommon(QWidget& widget, const Control& control, Property p) {
    switch (p) {
        case Property::Bounds: {
            widget.setGeometry(ToDevice(control.bounds()));
            return true;
        }
        case Property::Visible:
            widget.setVisible(control.visible());
            return true;
        case Property::Enabled:
            widget.setEnabled(control.enabled());
            return true;
        case Property::Hint:
            widget.setToolTip(QString::fromStdString(control.hint()));
            return true;
        case Property::Cursor:
            // Unsetting lets the widget inherit its parent's cursor, which setting an arrow would
            // override.
            if (control.cursor() == CursorShape::Default)
                widget.unsetCursor();
            else
                widget.setCursor(CursorFor(control.cursor()));
            return true;
        default:
            return false;
    }
}

std::unique_ptr<ControlView> MakeControlView(Control& control, QWidget* window) {
    std::unique_ptr<ControlView> view;
    if (auto* p = dynamic_cast<PictureBox*>(&control))
        view = std::make_unique<PictureView>(*p, window);
    else if (auto* l = dynamic_cast<Label*>(&control))
        view = std::make_unique<LabelView>(*l, window);
    else if (auto* c = dynamic_cast<ComboBox*>(&control))
        view = std::make_unique<ComboView>(*c, window);
    else if (auto* k = dynamic_cast<CheckBox*>(&control))
        view = std::make_unique<CheckView>(*k, window);
    else if (auto* b = dynamic_cast<Button*>(&control))
        view = std::make_unique<ButtonView>(*b, window);
    // Done here because a base constructor could not reach the derived mirror(). A control of no
    // kind tested above gives a null result.
    if (view) view->mirrorAll();
    return view;
}

}  // namespace dorvane
