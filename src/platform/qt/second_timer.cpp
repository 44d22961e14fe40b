#include "platform/qt/second_timer.h"

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace dorvane {
namespace {

constexpr std::int64_t kMs = 1'000'000;  // ns
constexpr std::int64_t kSecond = 1000 * kMs;
// Due 5 ms past every second; after a late tick the next may come up to 100 ms early.
constexpr TickWindow kWindow{900 * kMs, 5 * kMs};
constexpr TickWindow kFirstWindow{0, 5 * kMs};

std::int64_t NowNs(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * kSecond + ts.tv_nsec;
}

void SleepUntilMono(std::int64_t due) {
    timespec ts{static_cast<time_t>(due / kSecond), static_cast<long>(due % kSecond)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

}  // namespace

QtSecondTimer::QtSecondTimer() {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    if (const char* path = std::getenv("DORVANE_TICK_LOG"); path && *path)
        log_ = std::fopen(path, "a");
}

QtSecondTimer::~QtSecondTimer() {
    if (log_) std::fclose(log_);
}

void QtSecondTimer::start(std::function<void()> onTick) {
    onTick_ = std::move(onTick);
    running_ = true;
    first_ = true;
    lastStartMono_ = NowNs(CLOCK_MONOTONIC);
    arm();
}

void QtSecondTimer::stop() {
    running_ = false;
    timer_.stop();
}

void QtSecondTimer::tickNow() {
    if (!running_) return;
    timer_.stop();
    dueMono_ = 0;  // due now: tick() does not wait
    tick();
}

void QtSecondTimer::arm() {
    if (!running_) return;
    const std::int64_t nowReal = NowNs(CLOCK_REALTIME);
    const std::int64_t nowMono = NowNs(CLOCK_MONOTONIC);
    dueMono_ =
        NextTickDue(nowReal, nowMono, lastStartMono_, kSecond, first_ ? kFirstWindow : kWindow);
    // Rounded up to the millisecond: the Qt timer fires at or just after the due time, so a
    // tick costs one wake-up.
    const std::int64_t wait = std::max<std::int64_t>(0, dueMono_ - nowMono);
    timer_.start(static_cast<int>((wait + kMs - 1) / kMs));
}

void QtSecondTimer::tick() {
    if (!running_) return;
    // Should the Qt timer wake early, the rest is slept to the due time.
    if (NowNs(CLOCK_MONOTONIC) < dueMono_) SleepUntilMono(dueMono_);
    lastStartMono_ = NowNs(CLOCK_MONOTONIC);
    first_ = false;
    if (log_) {
        std::fprintf(log_, "%lld\n", static_cast<long long>(NowNs(CLOCK_REALTIME) / kMs));
        std::fflush(log_);
    }
    // The next tick is armed before this one runs: a box that this tick leaves open
    // holds no later tick back (the handler keeps ticks from overlapping).
    arm();
    if (onTick_) onTick_();
}

}  // namespace dorvane
