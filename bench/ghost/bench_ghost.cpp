// The ghost's track: the work done once as an attempt starts to play with the ghost on, the
// stage's proof played unseen and silent from a fresh start and the game put back. It runs
// between two ticks, so it must stay well inside a tick (50 ms) on the longest stage.
#include "display/display.h"
#include "platform/headless/headless.h"
#include "records/ghost.h"
#include "records/records_store.h"
#include "run/key_script.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

void BM_GhostTrack(benchmark::State& state) {
    const int stage = (int)state.range(0);
    std::filesystem::current_path(SKYFRAME_DATA_DIR);
    std::string text, error;
    KeyScript keys;
    const std::string path = "replays/" + stage_file_name(stage) + ".keys";
    if (read_key_file(path, &text, &error) != KEY_FILE_OK ||
        !parse_key_script(text, &keys, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    headless_reset();
    if (!display_init()) {
        state.SkipWithError("no display");
        return;
    }
    size_t points = 0;
    for (auto _ : state) {
        const std::vector<GhostPoint> track = ghost_track_of(keys, replay_start_stage(text), stage);
        points = track.size();
        benchmark::DoNotOptimize(track.data());
    }
    if (!points) state.SkipWithError("the proof does not clear its stage");
    state.counters["ticks_played"] = (double)keys.total_ticks;
    state.counters["track_bytes"] = (double)(points * sizeof(GhostPoint));
    display_shutdown();
}
BENCHMARK(BM_GhostTrack)->Arg(1)->Arg(8)->Arg(15)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
