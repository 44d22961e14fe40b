#include "platform/qt/second_timer.h"

#include <time.h>

#include <algorithm>
#include <cstdlib>

namespace dorvane {
namespace {

constexpr std::int64_t kGapMs = 1000;
constexpr std::int64_t kPastBoundaryMs = 5;
constexpr std::int64_t kSlackMs = 20;

std::int64_t NowMs(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

std::int64_t FloorMod(std::int64_t a, std::int64_t m) {
    return ((a % m) + m) % m;
}

}  // namespace

std::int64_t DelayToNextTick(std::int64_t nowReal, std::int64_t nowMono, std::int64_t lastStartMono,
                             std::int64_t gap, std::int64_t offset, std::int64_t slack) {
    const std::int64_t minDelay = std::max<std::int64_t>(0, lastStartMono + gap - nowMono);
    const std::int64_t earliestReal = nowReal + minDelay;
    // The first wall-clock time at or after earliestReal that lies `offset` past a
    // second; a moment up to `slack` later still counts, so that the two clocks'
    // millisecond rounding never pushes a tick a whole second away.
    const std::int64_t past = FloorMod(earliestReal - offset, 1000);
    return minDelay + (past <= slack ? 0 : 1000 - past);
}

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
    lastStartMono_ = NowMs(CLOCK_MONOTONIC);
    arm();
}

void QtSecondTimer::stop() {
    running_ = false;
    timer_.stop();
}

void QtSecondTimer::arm() {
    if (!running_) return;
    const auto delay = DelayToNextTick(NowMs(CLOCK_REALTIME), NowMs(CLOCK_MONOTONIC),
                                       lastStartMono_, kGapMs, kPastBoundaryMs, kSlackMs);
    timer_.start(static_cast<int>(delay));
}

void QtSecondTimer::tick() {
    if (!running_) return;
    lastStartMono_ = NowMs(CLOCK_MONOTONIC);
    if (log_) {
        std::fprintf(log_, "%lld\n", static_cast<long long>(FloorMod(NowMs(CLOCK_REALTIME), 1000)));
        std::fflush(log_);
    }
    if (onTick_) onTick_();
    arm();
}

}  // namespace dorvane
