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

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Tone> queue;
    pa_simple* stream = nullptr;  // set while the player thread runs
    bool ending = false;
    std::thread player;

    ~Impl() {
        {
            std::lock_guard lock(mutex);
            ending = true;
            queue.clear();
        }
        wake.notify_all();
        if (player.joinable()) player.join();
    }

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
        const pa_sample_spec spec{PA_SAMPLE_S16LE, kRate, 1};
        const auto bytes = [](int ms) { return static_cast<std::uint32_t>(kRate * 2 * ms / 1000); };
        constexpr auto kServerChooses = static_cast<std::uint32_t>(-1);
        const pa_buffer_attr buffer{kServerChooses, bytes(kAheadMs), bytes(kStartMs),
                                    kServerChooses, kServerChooses};
        return connect(nullptr, "Dorvane", PA_STREAM_PLAYBACK, nullptr, "Beep", &spec, nullptr,
                       &buffer, nullptr);
    }

    // The player thread: plays the tones asked for, then lets the stream go.
    void play() {
        std::unique_lock lock(mutex);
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
        pa_simple* gone = stream;
        stream = nullptr;
        queue.clear();
        lock.unlock();
        disconnect(gone);
    }

    bool stopping() {
        std::lock_guard lock(mutex);
        return ending;
    }
};

PulseTones::PulseTones() : impl_(std::make_unique<Impl>()) {}

PulseTones::~PulseTones() = default;

bool PulseTones::beep(int hz, int ms) {
    Impl& d = *impl_;
    if (!d.load()) return false;
    const Tone tone{std::clamp(hz, 20, 20000), std::clamp(ms, 10, 10000)};
    {
        std::lock_guard lock(d.mutex);
        if (d.stream != nullptr) {
            d.queue.push_back(tone);
            d.wake.notify_one();
            return true;
        }
    }
    // No stream: the last player, if any, is letting its stream go or has gone.
    if (d.player.joinable()) d.player.join();
    pa_simple* stream = d.open();
    if (stream == nullptr) return false;
    {
        std::lock_guard lock(d.mutex);
        d.stream = stream;
        d.queue.push_back(tone);
    }
    d.player = std::thread([&d] { d.play(); });
    return true;
}

}  // namespace dorvane
