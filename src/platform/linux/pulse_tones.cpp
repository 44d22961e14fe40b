#include "platform/linux/pulse_tones.h"

#include <dlfcn.h>
#include <pulse/simple.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <numbers>
#include <thread>
#include <vector>

namespace dorvane {

namespace {

constexpr int kRate = 44100;
constexpr int kGapMs = 80;    // silence after each tone, so that two beeps are heard as two
constexpr int kChunkMs = 10;  // written at a time, so that the end is never kept waiting long
constexpr int kFadeMs = 4;    // the tone's edges, without a click
// What the server may hold ahead of playing, so that a busy machine that keeps the player
// thread waiting does not break a tone; playing starts once kStartMs of it is there.
constexpr int kAheadMs = 200;
constexpr int kStartMs = 20;
// A stream left with nothing to play is let go after this long: the alarm's beeps, one a
// second, keep theirs.
constexpr auto kLinger = std::chrono::milliseconds(1500);
// How long a beep waits to know whether the sound server took its stream (else it counts as
// taken).
constexpr auto kAnswerWait = std::chrono::milliseconds(300);
// How long the end of the program waits for the tones' thread.
constexpr auto kEndWait = std::chrono::milliseconds(500);

struct Tone {
    int hz;
    int ms;
};

// The samples of one tone and the silence after it: mono, 16 bits, at half of full scale.
std::vector<std::int16_t> Samples(const Tone& tone) {
    const int count = kRate * tone.ms / 1000;
    const int fade = kRate * kFadeMs / 1000;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(count + kRate * kGapMs / 1000));
    for (int i = 0; i < count; ++i) {
        const double edge = std::min({1.0, double(i) / fade, double(count - 1 - i) / fade});
        const double phase = 2 * std::numbers::pi * tone.hz * i / kRate;
        samples[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(std::lround(16383 * edge * std::sin(phase)));
    }
    return samples;
}

}  // namespace

struct PulseTones::Impl {
    // libpulse-simple, once loaded.
    bool tried = false;
    decltype(&pa_simple_new) connect = nullptr;
    decltype(&pa_simple_write) write = nullptr;
    decltype(&pa_simple_drain) drain = nullptr;
    decltype(&pa_simple_free) disconnect = nullptr;

    enum class State { Idle, Connecting, Playing };
    std::mutex mutex;
    std::condition_variable wake;      // a tone asked for, or the end
    std::condition_variable answered;  // the server took the stream or refused it; or Idle
    std::deque<Tone> queue;
    State state = State::Idle;  // Idle: no player thread, or one that is letting go
    bool connected = true;      // the last connection was taken
    bool ending = false;
    std::thread player;

    bool load() {
        if (tried) return connect != nullptr;
        tried = true;
        void* library = dlopen("libpulse-simple.so.0", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) return false;
        connect = reinterpret_cast<decltype(connect)>(dlsym(library, "pa_simple_new"));
        write = reinterpret_cast<decltype(write)>(dlsym(library, "pa_simple_write"));
        drain = reinterpret_cast<decltype(drain)>(dlsym(library, "pa_simple_drain"));
        disconnect = reinterpret_cast<decltype(disconnect)>(dlsym(library, "pa_simple_free"));
        if (!connect || !write || !drain || !disconnect) connect = nullptr;
        return connect != nullptr;
    }

    pa_simple* open() const {
        const pa_sample_spec format{PA_SAMPLE_S16LE, kRate, 1};
        const auto bytes = [](int ms) { return static_cast<std::uint32_t>(kRate * 2 * ms / 1000); };
        constexpr auto kServerChooses = static_cast<std::uint32_t>(-1);
        const pa_buffer_attr buffer{kServerChooses, bytes(kAheadMs), bytes(kStartMs),
                                    kServerChooses, kServerChooses};
        return connect(nullptr, "Dorvane", PA_STREAM_PLAYBACK, nullptr, "Beep", &format, nullptr,
                       &buffer, nullptr);
    }

    // The player thread: connects, plays the tones asked for, then lets the stream go.
    void play() {
        pa_simple* const stream = open();
        std::unique_lock lock(mutex);
        connected = stream != nullptr;
        if (!connected) {
            state = State::Idle;
            queue.clear();
            answered.notify_all();
            return;
        }
        state = State::Playing;
        answered.notify_all();
        while (!ending) {
            if (queue.empty()) {
                lock.unlock();
                drain(stream, nullptr);
                lock.lock();
                wake.wait_for(lock, kLinger, [this] { return ending || !queue.empty(); });
                if (queue.empty()) break;
                continue;
            }
            const Tone tone = queue.front();
            queue.pop_front();
            lock.unlock();
            const std::vector<std::int16_t> samples = Samples(tone);
            bool written = true;
            const std::size_t chunk = kRate * kChunkMs / 1000;
            for (std::size_t at = 0; written && at < samples.size() && !stopping(); at += chunk) {
                const std::size_t count = std::min(chunk, samples.size() - at);
                written = write(stream, samples.data() + at, count * 2, nullptr) == 0;
            }
            lock.lock();
            if (!written) break;  // the server went away: the next beep connects anew
        }
        state = State::Idle;
        queue.clear();
        answered.notify_all();
        lock.unlock();
        disconnect(stream);
    }

    bool stopping() {
        std::lock_guard lock(mutex);
        return ending;
    }
};

PulseTones::PulseTones() : impl_(std::make_shared<Impl>()) {}

PulseTones::~PulseTones() {
    Impl& d = *impl_;
    std::unique_lock lock(d.mutex);
    d.ending = true;
    d.queue.clear();
    d.wake.notify_all();
    // The tone being written ends within milliseconds; a sound server that hangs (libpulse
    // gives up on it after 30 s) does not hold the program's end: the thread is let run out
    // on its own, with its share of the state.
    d.answered.wait_for(lock, kEndWait, [&d] { return d.state == Impl::State::Idle; });
    lock.unlock();
    if (d.player.joinable()) d.player.detach();
}

bool PulseTones::beep(int hz, int ms) {
    Impl& d = *impl_;
    if (!d.load()) return false;
    const Tone tone{std::clamp(hz, 20, 20000), std::clamp(ms, 10, 10000)};
    std::unique_lock lock(d.mutex);
    if (d.state != Impl::State::Idle) {
        d.queue.push_back(tone);
        d.wake.notify_one();
        return d.state == Impl::State::Playing || d.connected;
    }
    // No stream: the last player, if any, is letting its stream go or has gone.
    lock.unlock();
    if (d.player.joinable()) d.player.detach();  // it holds its share of the state
    lock.lock();
    d.queue.push_back(tone);
    d.state = Impl::State::Connecting;
    d.player = std::thread([self = impl_] { self->play(); });
    // The server answers within milliseconds; one that does not is never waited for long.
    d.answered.wait_for(lock, kAnswerWait, [&d] { return d.state != Impl::State::Connecting; });
    return d.state == Impl::State::Connecting || d.connected;
}

}  // namespace dorvane
