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
    if (event->type() == QEvent::Enter && ready_) {
        // Once is enough: the machinery is shared by every sound of the program.
        std::function<void()> ready = std::move(ready_);
        ready_ = nullptr;
        ready();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace dorvane
