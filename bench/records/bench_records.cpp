// The records file with many sets of stages in it: reading its text (as the game does once at
// its start), and keeping a stage reached on disk (as the game does at every stage it reaches:
// the file read again under the folder's lock when another game changed it, then written
// whole). A player has a few sets; a file of a million is someone's doing, and must still read
// in time linear in its size.
#include "records/records.h"
#include "records/records_store.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A file of `sets` sets, each reached to stage 3 with a best on stage 1 (about 75 bytes a set).
std::string records_text(int sets) {
    Records records;
    for (int i = 0; i < sets; ++i) {
        char hash[17];
        std::snprintf(hash, sizeof hash, "%016x", i * 2654435761u);
        StageSetRecords* set = records_set(&records, hash);
        set->reached = 0x7;
        set->stages[0] = {133 + (uint32_t)(i % 50), "2027-01-04", i % 3};
    }
    return format_records(records);
}

void BM_ReadRecords(benchmark::State& state) {
    const std::string text = records_text((int)state.range(0));
    for (auto _ : state) {
        Records records;
        std::string error;
        if (!parse_records(text, &records, &error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(records.sets.data());
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)text.size());
    state.counters["bytes"] = (double)text.size();
}
BENCHMARK(BM_ReadRecords)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// One keep of a stage reached, on a records folder whose file holds `sets` sets; with
// range(1) another game has written the file since (so it is read again), else not.
void BM_KeepReached(benchmark::State& state) {
    char name[] = "/tmp/skyframe-bench-records-XXXXXX";
    if (!mkdtemp(name)) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const fs::path dir = name;
    const std::string text = records_text((int)state.range(0));
    std::ofstream(dir / "records.ini") << text;
    RecordsStore store;
    store.dir = dir.string();
    open_records(&store);
    unsigned n = 0;
    for (auto _ : state) {
        if (state.range(1)) {
            state.PauseTiming();
            std::ofstream(dir / "records.ini") << text; // another game's write
            state.ResumeTiming();
        }
        // A set not reached before, so that every keep writes.
        char hash[17];
        std::snprintf(hash, sizeof hash, "%016x", 0xdeadbeefu + ++n);
        store.hash = hash;
        std::vector<KeepResult> results;
        std::vector<std::string> errors;
        if (!keep_runs(&store, {{KEPT_REACHED, 2, 0, 0, {}}}, "2027-01-04", &results, &errors))
            state.SkipWithError(errors[0].c_str());
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_KeepReached)
    ->ArgsProduct({{1000, 100000}, {0, 1}})
    ->ArgNames({"sets", "read_again"})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
