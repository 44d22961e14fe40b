// The main window TForm1 on Qt/X11: the view of the form model and the
// MainWindow port.
//
// Implements: a frameless top-level window with a transparent background in
// place of the fuchsia colour key, transient for AlphaForm so that the window
// manager keeps it above the face; one real widget per control of
// TForm1::VisualControls(), bottom to top, made when the control is first shown
// (the hidden panels cost nothing at start-up) with every property the control
// has by then; every property change of a shown control mirrored
// (the window's own bounds and visibility through TForm1::Form); an X
// bounding shape made of the visible controls' shapes, renewed whenever one is
// shown, hidden, moved or given a new picture, so presses elsewhere reach
// AlphaForm; moves the program did not ask for (a window manager's) are told
// (move_watch.h); presses on the background (if any get there) go to the form's
// own mouse-down handler (FormMouseDown); without a compositor the window paints AlphaForm's
// picture beneath its controls, so their transparent parts show the face and
// not black; bringToFront; snapshot of the controls as rendered, premultiplied,
// A = 0 where the background shows; once shown, hiding the window keeps it
// mapped with an empty shape (a window manager places a window anew at each
// map: xfwm4 pulled a clock dropped over its panel or past the screen's edge
// back into the work area); its size fixed (fixed_window.h); a window manager
// close asks the program to end; told when it has been shown or raised
// (onRaised). The window never has a taskbar button of its own
// (taskbar_button.h).
// Not: keyboard navigation between the controls beyond Qt's defaults.
#pragma once

#include <QRegion>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "platform/qt/alpha_window.h"
#include "platform/qt/control_view.h"
#include "platform/qt/fixed_window.h"
#include "platform/qt/move_watch.h"
#include "ports/main_window.h"

namespace dorvane {

class TForm1;

class MainWindowView final : public QWidget {
  public:
    explicit MainWindowView(QtLayeredWindow& alphaForm);
    ~MainWindowView() override;

    // Creates the widgets of the form's controls and starts mirroring the form.
    void attach(TForm1& form);
    // Stops mirroring and removes the widgets (before the form goes away).
    void detach();

    // The controls as rendered: B, G, R, A of the window's size, premultiplied,
    // A = 0 where the transparent background shows.
    Bitmap snapshot();

    // Told when the window manager asks to close the window.
    std::function<void()> onClose;
    // Told when the window has been shown (and made AlphaForm's transient) or raised:
    // whatever must stand above the clock is raised then.
    std::function<void()> onRaised;
    // Moves of the window the program did not ask for.
    MoveWatch& moves() { return *moves_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    // A control of the form, and its widget once it has been shown.
    struct Slot {
        Control* control = nullptr;
        std::unique_ptr<ControlView> view;
        Subscription watch;  // told of the control's changes
    };
    void makeView(Slot& slot);
    void mirrorForm(Property p);
    void controlChanged(ControlView& view, Property p);
    void updateShape();
    void applyShape();

    QtLayeredWindow& alphaForm_;
    Control* form_ = nullptr;
    std::vector<std::unique_ptr<Slot>> slots_;  // bottom to top
    Subscription formWatch_;                    // told of the window's own changes
    bool snapshotting_ = false;
    QRegion shape_;            // the X bounding shape: the visible controls' pixels
    bool showedFace_ = false;  // the last paint drew AlphaForm's picture (no compositor)
    MoveWatch* moves_;         // owned by this widget
    FixedWindow* fixed_;       // owned by this widget
    bool veiled_ = false;      // hidden by the form but kept mapped, its shape empty
};

class QtMainWindow final : public MainWindow {
  public:
    explicit QtMainWindow(MainWindowView& view) : view_(view) {}

    void bringToFront() override;
    Bitmap snapshot() override;
    void setMovedHandler(std::function<void(Point)> handler) override;
    void setCloseHandler(std::function<void()> handler) override;

  private:
    MainWindowView& view_;
};

}  // namespace dorvane
