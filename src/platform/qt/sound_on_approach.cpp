#include "platform/qt/sound_on_approach.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <utility>

namespace dorvane {

namespace {
// Moves closer together than this ready the machinery once.
constexpr std::chrono::seconds kMoveSpacing{1};
}  // namespace

SoundOnApproach::SoundOnApproach(std::initializer_list<QWidget*> windows,
                                 std::function<void()> ready)
    : ready_(std::move(ready)) {
    for (QWidget* window : windows) {
        if (window == nullptr) continue;
        windows_.push_back(window);
    }
    // Seen for the whole application: the pointer's moves reach the windows' native windows
    // whatever control they are over (and whether or not a control tracks the mouse), and
    // those windows are made later.
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->installEventFilter(this);
}

bool SoundOnApproach::ours(QObject* window) const {
    return std::any_of(windows_.begin(), windows_.end(),
                       [window](QWidget* w) { return w->windowHandle() == window; });
}

bool SoundOnApproach::eventFilter(QObject* watched, QEvent* event) {
    if (!ready_) return QObject::eventFilter(watched, event);
    // At every arrival: the machinery is let go again once no sound has been wanted for a
    // while.
    if (event->type() == QEvent::Enter &&
        std::find(windows_.begin(), windows_.end(), watched) != windows_.end())
        ready_();
    if (event->type() == QEvent::MouseMove && watched->isWindowType() && ours(watched)) {
        const auto now = std::chrono::steady_clock::now();
        if (now - lastMove_ >= kMoveSpacing) {
            lastMove_ = now;
            ready_();
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace dorvane
