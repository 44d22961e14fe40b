#include "platform/qt/sound_on_approach.h"

#include <QEvent>
#include <QWidget>
#include <utility>

namespace dorvane {

SoundOnApproach::SoundOnApproach(std::initializer_list<QWidget*> windows,
                                 std::function<void()> ready)
    : ready_(std::move(ready)) {
    for (QWidget* window : windows)
        if (window != nullptr) window->installEventFilter(this);
}

bool SoundOnApproach::eventFilter(QObject* watched, QEvent* event) {
    // At every arrival: the machinery is let go again once no sound has been wanted for a
    // while.
    if (event->type() == QEvent::Enter && ready_) ready_();
    return QObject::eventFilter(watched, event);
}

}  // namespace dorvane
