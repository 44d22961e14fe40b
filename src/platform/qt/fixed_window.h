// Keeps a top-level window of the clock at the size the program gives it, and
// tells the window manager so.
//
// Implements: WM_NORMAL_HINTS minimum = maximum = the window's size (Qt's fixed
// size, renewed by setBounds), on which window managers (openbox, xfwm4) drop
// Maximize and Resize from what they offer (xfwm4's Alt+F10, a taskbar's
// menu); a maximised or full-screen state that the window manager sets all the
// same (a _NET_WM_STATE request) is taken back, and a size the program did not
// give is put back, so that the window manager's place for it (0, 0) is undone
// with it.
// Not: _MOTIF_WM_HINTS functions (openbox refuses to move a window whose
// functions are listed without resize, and the size hints suffice); moves
// (move_watch.h tells them); the minimised state.
#pragma once

#include <QObject>
#include <QRect>

class QWidget;

namespace dorvane {

class FixedWindow final : public QObject {
  public:
    explicit FixedWindow(QWidget* window);

    // Places the window and fixes its size.
    void setBounds(const QRect& bounds);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void takeBack();

    QWidget* window_;
};

}  // namespace dorvane
