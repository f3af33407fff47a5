/*
 * Plays the game once to the start of stage 1 and keeps a snapshot of that moment with its Play,
 * so that a search and the human-paced runs can all begin there. Each run restores the snapshot
 * first and works on its own copy of the Play, which leaves the StageStart as it was.
 */
#include "stage_proof.h"

#include "game/snapshot.h"

namespace {

void note_balloon(StageProof* proof) {
    const PlayerRecord* p = record_of<PlayerRecord>(play_game()->player_task);
    proof->path.push_back(p->x);
    proof->path.push_back(p->y);
}

} // namespace

bool open_first_stage(StageStart* start) {
    *start = StageStart{};
    if (!play_open() || !play_to_stage(&start->play, 1)) return false;
    play_stop_drawing();
    start->time_limit = play_game()->time_limit;
    start->snapshot = play_save();
    return true;
}

StageProof prove_stage_from(const StageStart& start, const SearchSettings& settings) {
    StageProof proof;
    snapshot_restore(start.snapshot.data());
    Play play = start.play;
    SearchOutcome found = search_goal(play.clock.clock, settings);
    // The search ran on the same game, so the start is put back before its keys are replayed.
    snapshot_restore(start.snapshot.data());
    proof.states = found.states;
    if (!found.found) {
        proof.why = found.why;
        return proof;
    }
    // The way again, tick by tick, for the balloon's positions along it.
    note_balloon(&proof);
    for (uint8_t keys : found.keys) {
        play_tick(&play, keys);
        note_balloon(&proof);
        if (play_result() != PLAY_ON) break;
    }
    // The replay decides, not the search: when it misses the goal, found is false, yet goal_tick
    // and keys are still filled in.
    proof.found = play_result() == PLAY_GOAL;
    proof.goal_tick = found.goal_tick;
    if (!proof.found) proof.why = "the way found did not replay the same";
    proof.keys = format_key_script(play.script, "skyframe stage editor: a proof of the stage");
    return proof;
}

HumanRun human_run_from(const StageStart& start, uint64_t seed, HumanEndPlace* place) {
    snapshot_restore(start.snapshot.data());
    Play play = start.play;
    HumanSettings settings;
    settings.seed = seed;
    const HumanRun run = play_human(&play, settings);
    const PlayerRecord* p = record_of<PlayerRecord>(play_game()->player_task);
    *place = {p->x, p->y};
    return run;
}
