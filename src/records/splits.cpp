/*
 * Works out one clear's figures against a set's records and writes tick differences as signed
 * text. The records come in as they stood before the clear, and nothing here changes them.
 */
#include "records/splits.h"

#include "run/tick_clock.h"

SplitFigures split_figures(const StageSetRecords* set, const MedalTable& medals,
                           const KeptRun& clear, int stages) {
    SplitFigures f;
    f.ticks = clear.ticks;
    const int i = clear.stage - 1;
    if (i < 0 || i >= MAX_STAGES) return f;
    f.medal = medal_of(medals.stages[i], clear.ticks);
    // A copy, so this clear's time can be put in for the sum while *set stays as it was.
    StageSetRecords with = set ? *set : StageSetRecords{};
    const uint32_t best = with.stages[i].ticks;
    f.against_best = best != 0;
    f.best_diff = (int64_t)clear.ticks - (int64_t)best;
    const Split& game = with.game.splits[i];
    f.against_game = game.at != 0;
    // Signed before subtracting: 1200 against 1285 must give -85, not wrap around.
    f.game_diff = clear.splits.empty() ? (int64_t)clear.ticks - (int64_t)game.play
                                       : (int64_t)clear.splits[0].at - (int64_t)game.at;
    if (beats(clear.ticks, best)) with.stages[i].ticks = clear.ticks;
    f.sum_of_best = sum_of_best(with, stages);
    return f;
}

std::string diff_text(int64_t ticks) {
    // The formatters take an unsigned count, so the sign is put in front afterwards; zero shows as
    // "+".
    const uint32_t size = (uint32_t)(ticks < 0 ? -ticks : ticks);
    const std::string text =
        size >= 60 * TICKS_PER_SECOND ? game_time_text(size) : stage_time_text(size);
    return (ticks < 0 ? "-" : "+") + text;
}
