// Tells moves of a top-level window that the program did not ask for: a window
// manager's move (Alt+drag, a keyboard move), a window pushed aside when the
// screens change.
//
// Implements: the positions the program asks for are noted (expect) and every
// move the window reports to one of them within two seconds is taken as the
// program's own, so late notices of a window's earlier places (the window
// manager answers each move request by itself) never count as moves by the
// desktop; any other move is told with the window's new top-left once it is
// confirmed: the place is asked from the X server when no notice has come for
// 150 ms, and told only when the window really stands elsewhere than asked. A
// window shown again after a drag can report (0, 0) for a moment while the window
// manager takes it back; taken as a move, that sent the whole clock to the corner.
// A window made larger by the window manager (maximised, full screen) is not taken
// as moved: it is put back (fixed_window.h).
// Not: size changes (the clock's windows keep the face's size).
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QTimer>
#include <deque>
#include <functional>

#include "ports/geometry.h"

class QWidget;

namespace dorvane {

class MoveWatch final : public QObject {
  public:
    explicit MoveWatch(QWidget* window);

    // The program itself moves the window to this top-left.
    void expect(QPoint topLeft);

    // Told the new top-left of a move the program did not ask for.
    std::function<void(Point)> onMoved;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Request {
        QPoint at;
        qint64 ms;
    };
    void forgetOld();
    bool asked(QPoint at) const;
    void confirm();

    std::deque<Request> requests_;
    QElapsedTimer clock_;
    QWidget* window_;
    QTimer confirm_;
};

}  // namespace dorvane
