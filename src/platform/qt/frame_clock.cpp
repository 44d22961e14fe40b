/*
 * Runs the animations from one single-shot timer on the application's thread. Start works out
 * where in its cycle an animation stands, adds it to the shared list and arms the timer for the
 * earliest change. When the timer fires, due animations move on, their callbacks run and the timer
 * is armed again; Stop removes an entry and rearms too. Due times are monotonic, so setting the
 * wall clock does not disturb a running animation.
 */
#include "platform/qt/frame_clock.h"

#include <time.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <algorithm>

#include "ports/frame_schedule.h"

namespace dorvane::frame_clock {

namespace {

constexpr std::int64_t kMs = 1'000'000;  // ns
constexpr std::int64_t kSecond = 1000 * kMs;
// The clock ticks 5 ms past each wall-clock second (second_timer.h).
constexpr std::int64_t kPastSecond = 5 * kMs;
// Changes due this close after the one that woke the clock are made in the same wake-up.
constexpr std::int64_t kTogether = 2 * kMs;

std::int64_t NowNs(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * kSecond + ts.tv_nsec;
}

struct Animation {
    Handle handle = 0;
    std::vector<int> delaysMs;
    int frame = 0;
    std::int64_t dueNs = 0;
    std::function<void(int)> show;
};

struct Clock {
    QPointer<QTimer> timer;
    std::vector<Animation> running;
    Handle last = 0;

    void arm() {
        if (!timer) return;
        if (running.empty()) {
            timer->stop();
            return;
        }
        std::int64_t due = running.front().dueNs;
        for (const Animation& a : running) due = std::min(due, a.dueNs);
        const std::int64_t wait = std::max<std::int64_t>(0, due - NowNs(CLOCK_MONOTONIC));
        // Rounded up to whole milliseconds, so the timer does not wake before the change: a wait
        // of 2,300,000 ns becomes 3 ms.
        timer->start(static_cast<int>((wait + kMs - 1) / kMs));  // at or just after the change
    }

    void fire() {
        const std::int64_t now = NowNs(CLOCK_MONOTONIC) + kTogether;
        // A shown frame may stop or start animations: call after the bookkeeping.
        std::vector<std::pair<Handle, int>> changed;
        for (Animation& a : running) {
            if (a.dueNs > now) continue;
            const int before = a.frame;
            // Catches up after a late wake-up: with two frames of 500 ms, 1200 ms late means three
            // steps, so frame 0 becomes 1. Adding to the old due time, not to now, keeps lateness
            // from piling up.
            while (a.dueNs <= now) {
                a.frame = (a.frame + 1) % static_cast<int>(a.delaysMs.size());
                a.dueNs += static_cast<std::int64_t>(a.delaysMs[a.frame]) * kMs;
            }
            if (a.frame != before) changed.emplace_back(a.handle, a.frame);
        }
        // Looked up again by handle, because an earlier callback may have erased this animation or
        // moved the vector's elements.
        for (const auto& [handle, frame] : changed) {
            auto it = std::find_if(running.begin(), running.end(),
                                   [handle](const Animation& a) { return a.handle == handle; });
            if (it != running.end() && it->show) {
                // Copied because the callback may call Stop, which would destroy the stored
                // function while it runs.
                const std::function<void(int)> show = it->show;
                show(frame);
            }
        }
        arm();
    }
};

Clock& TheClock() {
    static Clock clock;
    if (!clock.timer && QCoreApplication::instance()) {
        // Owned by the application, so it goes with it.
        clock.timer = new QTimer(QCoreApplication::instance());
        clock.timer->setSingleShot(true);
        clock.timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(clock.timer, &QTimer::timeout, [] { TheClock().fire(); });
    }
    return clock;
}

}  // namespace

Handle Start(std::vector<int> delaysMs, int from, std::function<void(int)> show) {
    if (delaysMs.size() < 2) return 0;
    Clock& clock = TheClock();
    from = std::clamp(from, 0, static_cast<int>(delaysMs.size()) - 1);
    const std::int64_t mono = NowNs(CLOCK_MONOTONIC);
    // Time since the last point 5 ms past a second: 12.003 s gives 998 ms, 12.250 s gives 245 ms.
    // The second modulo keeps the result from being negative.
    const std::int64_t sincePastSecond =
        ((NowNs(CLOCK_REALTIME) - kPastSecond) % kSecond + kSecond) % kSecond;
    const FramePosition p = FrameAt(delaysMs, from, mono - sincePastSecond, mono);
    Animation a{++clock.last, std::move(delaysMs), p.frame, p.dueNs, std::move(show)};
    const int frame = a.frame;
    const std::function<void(int)> first = a.show;
    clock.running.push_back(std::move(a));
    clock.arm();
    if (frame != from && first) first(frame);
    return clock.last;
}

void Stop(Handle handle) {
    if (handle == 0) return;
    Clock& clock = TheClock();
    std::erase_if(clock.running, [handle](const Animation& a) { return a.handle == handle; });
    clock.arm();
}

}  // namespace dorvane::frame_clock
