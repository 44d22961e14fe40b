// Readies the sound machinery when the pointer comes over the clock.
//
// Implements: every Enter on any of the given windows calls `ready`. A click that makes a
// sound (the switch, the drag's drop, a menu beep) follows the pointer's arrival by a few
// hundred milliseconds, which is time enough to start the sound helper; a clock nobody
// comes near never starts it before its alarm needs it.
// Not: keyboard use without the pointer, nor a click after the pointer rested on the clock
// longer than the helper's quiet time (the sound then starts its helper itself, late by
// the start).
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
