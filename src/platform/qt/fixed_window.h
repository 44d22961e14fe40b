// Keeps a top-level window of the clock at the size the program gives it, and
// tells the window manager so.
//
// Implements: WM_NORMAL_HINTS minimum = maximum = the window's size (Qt's fixed
// size, renewed by setBounds), on which window managers (openbox, xfwm4) drop
// Maximize and Resize from what they offer (xfwm4's Alt+F10, a taskbar's
// menu); a maximised or full-screen state that the window manager sets all the
// same (a _NET_WM_STATE request) is taken back, and a size the program did not
// give is put back, at the place the window had before (the window manager's
// place for a maximised window, 0, 0, is never taken as a move).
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
    // Maximised, full screen, or of another size than the fixed one.
    bool sizedByDesktop() const;
    void takeBack();

    QWidget* window_;
    QPoint place_;  // the window's top-left when it last had its own size
};

}  // namespace dorvane
