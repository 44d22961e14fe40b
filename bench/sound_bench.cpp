// How long the UI thread waits on the GStreamer sound device: open() (with the
// length read right after it) and stop() for good sound files and for files that
// hold nothing to hear. Every figure should stay under 50 ms.
//
//   build/bench/sound_bench [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gst/gst_media_device.h"

namespace {

std::string g_dir;

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Le32(std::uint32_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
            static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
}

// A mono WAV of `bits` bits at `rate` whose data chunk says dataBytes and holds `samples`.
std::string Wav(std::uint32_t dataBytes, const std::string& samples, int bits, int rate) {
    const int block = bits / 8;
    const std::string fmt = std::string("fmt ") + Le32(16) + std::string("\x01\x00\x01\x00", 4) +
                            Le32(static_cast<std::uint32_t>(rate)) +
                            Le32(static_cast<std::uint32_t>(rate * block)) +
                            std::string{static_cast<char>(block), 0, static_cast<char>(bits), 0};
    return "RIFF" + Le32(static_cast<std::uint32_t>(4 + fmt.size() + 8 + samples.size())) + "WAVE" +
           fmt + "data" + Le32(dataBytes) + samples;
}

std::string Sine16(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        const auto v = static_cast<std::int16_t>(12000 * std::sin(i * 2 * M_PI * 440 / 44100));
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>((v >> 8) & 0xFF);
    }
    return s;
}

void MakeFiles() {
    char tmpl[] = "/tmp/dorvane-sound-bench.XXXXXX";
    g_dir = mkdtemp(tmpl);
    const std::string tone = Wav(2 * 44100, Sine16(44100), 16, 44100);
    Write(g_dir + "/tone.wav", tone);
    std::string odd(12001, '\x80');
    Write(g_dir + "/odd-u8.wav", Wav(12001, odd + '\0', 8, 8000));
    Write(g_dir + "/zero-samples.wav", Wav(0, "", 16, 8000));
    Write(g_dir + "/header-only.wav", Wav(16000, "", 16, 8000));
    Write(g_dir + "/text.wav", "Réveil à 7 h\n");
    Write(g_dir + "/truncated.wav", tone.substr(0, 20));
    mkdir((g_dir + "/folder.wav").c_str(), 0700);
    mkfifo((g_dir + "/fifo.wav").c_str(), 0600);
    const std::string mp3 = "lame --quiet " + g_dir + "/tone.wav " + g_dir + "/tone.mp3";
    if (std::system(mp3.c_str()) != 0) std::remove((g_dir + "/tone.mp3").c_str());
}

double MsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

// Per iteration: open() with the length read at once, then play() and stop(). The counters
// give the longest single wait of each kind, the figure that matters to the UI thread.
void OpenAndStop(benchmark::State& state, const std::string& name) {
    const std::string path = name[0] == '/' ? name : g_dir + "/" + name;
    dorvane::GstMediaDevice device("fakesink sync=true");
    double openMax = 0, stopMax = 0;
    for (auto _ : state) {
        auto t = std::chrono::steady_clock::now();
        const std::string error = device.open(path);
        benchmark::DoNotOptimize(device.length());
        openMax = std::max(openMax, MsSince(t));
        if (error.empty()) {
            device.play(false);
            t = std::chrono::steady_clock::now();
            device.stop();
            device.close();
            stopMax = std::max(stopMax, MsSince(t));
        }
    }
    state.counters["open_max_ms"] = openMax;
    state.counters["stop_max_ms"] = stopMax;
}

}  // namespace

int main(int argc, char** argv) {
    MakeFiles();
    for (const char* name :
         {"tone.wav", "tone.mp3", "zero-samples.wav", "header-only.wav", "odd-u8.wav", "text.wav",
          "truncated.wav", "folder.wav", "fifo.wav", "/dev/zero"}) {
        benchmark::RegisterBenchmark((std::string("OpenPlayStop/") + name).c_str(),
                                     [name](benchmark::State& s) { OpenAndStop(s, name); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const std::string clean = "rm -rf " + g_dir;
    return std::system(clean.c_str()) == 0 ? 0 : 1;
}
