// Readies the sound machinery when the pointer comes over the clock.
//
// Implements: every Enter on any of the given windows calls `ready`, and so does a move of
// the pointer over them (over any of their controls too), at most once a second. A click
// that makes a sound (the switch, the drag's drop, a menu beep) follows the pointer's
// arrival, or its last small move, by a few hundred milliseconds, which is time enough to
// start the sound helper; a pointer left resting on the clock lets the helper go after its
// quiet time, and a clock nobody comes near never starts it before its alarm needs it.
// Not: keyboard use without the pointer, nor a click with a pointer that has not moved
// since longer than the helper's quiet time (the sound then starts its helper itself,
// late by the start).
#pragma once

#include <QObject>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <vector>

class QWidget;

namespace dorvane {

class SoundOnApproach final : public QObject {
  public:
    SoundOnApproach(std::initializer_list<QWidget*> windows, std::function<void()> ready);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool ours(QObject* window) const;

    std::vector<QWidget*> windows_;
    std::function<void()> ready_;
    std::chrono::steady_clock::time_point lastMove_{};
};

}  // namespace dorvane
