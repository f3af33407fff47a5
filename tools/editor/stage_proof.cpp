#include "stage_proof.h"

#include "game/snapshot.h"
#include "play.h"

namespace {

void note_balloon(StageProof* proof) {
    const PlayerRecord* p = record_of<PlayerRecord>(play_game()->player_task);
    proof->path.push_back(p->x);
    proof->path.push_back(p->y);
}

} // namespace

StageProof prove_first_stage(const SearchSettings& settings) {
    StageProof proof;
    Play play;
    if (!play_open() || !play_to_stage(&play, 1)) {
        proof.why = "the stage never started";
        return proof;
    }
    play_stop_drawing();
    proof.time_limit = play_game()->time_limit;
    const std::vector<uint8_t> start = play_save();
    SearchOutcome found = search_goal(play.clock, settings);
    snapshot_restore(start.data());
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
    proof.found = play_result() == PLAY_GOAL;
    proof.goal_tick = found.goal_tick;
    if (!proof.found) proof.why = "the way found did not replay the same";
    proof.keys = format_key_script(play.script, "skyframe stage editor: a proof of the stage");
    return proof;
}
