// What the sound module costs the start-up: opening its file and reading it into the sealed
// private copy that the first sound loads (SoundLibrary's constructor). Nothing is loaded.
//
//   build/bench/sound_library_bench [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include "platform/linux/sound_library.h"

namespace {

void BM_SoundModuleCopiedAtStartUp(benchmark::State& state) {
    struct stat about {};
    if (::stat(DORVANE_SOUND_MODULE, &about) != 0) {
        state.SkipWithError("the sound module is not built");
        return;
    }
    for (auto _ : state) {
        dorvane::SoundLibrary library(DORVANE_SOUND_MODULE);
        benchmark::DoNotOptimize(library.error());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * about.st_size);
    state.counters["module_kB"] = static_cast<double>(about.st_size) / 1024;
}
BENCHMARK(BM_SoundModuleCopiedAtStartUp)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
