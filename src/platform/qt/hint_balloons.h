// Every tooltip of the program drawn as a balloon (no title, no icon), as the
// clock's hints are: an application-wide filter takes Qt's tooltip events of
// any widget that has a tooltip and shows the hint balloon with its stem at
// the pointer. The balloon stays while the pointer rests on the widget and
// hides when the pointer leaves it, when it hides, or on a press.
#pragma once

#include <QObject>
#include <QPointer>

#include "platform/qt/balloon_widget.h"

namespace dorvane {

class HintBalloons final : public QObject {
  public:
    HintBalloons();
    ~HintBalloons() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    BalloonWidget balloon_;
    QPointer<QWidget> owner_;
};

}  // namespace dorvane
