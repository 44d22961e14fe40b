// Loads the sound machinery when the pointer first comes over the clock.
//
// Implements: the first Enter on any of the given windows calls `ready` once, then the
// watch is gone. A click that makes a sound (the switch, the drag's drop, a menu beep)
// follows the pointer's arrival by a few hundred milliseconds, which is time enough to
// load the sound machinery off the user-interface thread; a clock nobody comes near
// never loads it before its alarm needs it.
// Not: keyboard use without the pointer (the sound then loads at its first use).
#pragma once

#include <QObject>
#include <functional>
#include <initializer_list>

class QWidget;

namespace dorvane {

class SoundOnApproach final : public QObject {
  public:
    SoundOnApproach(std::initializer_list<QWidget*> windows, std::function<void()> ready);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<void()> ready_;
};

}  // namespace dorvane
