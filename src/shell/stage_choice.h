// The set of stages chosen on the title: Left and Right turn the game's stages from one shipped
// set to the other (the game's own and the expert pack), the records following them. A pack of
// the player's own (--stages), a practice game and a replay keep theirs.
#pragma once

#include <string>

// Records of a set are kept in records_dir (empty: in memory), the shipped stages known by
// shipped_hash, as the records session was started; the title may change the set only when
// that session keeps records of whole games (not a practice from a stage, not a replay).
void stage_choice_start(const std::string& records_dir, const std::string& shipped_hash,
                        bool choosable);

// Whether the title shows the set line: once the game has started the choice (the browser's page
// has no choice of sets yet, and its title stays as it was).
bool stage_choice_shown();

// Left or Right on the title: the other shipped set becomes the game's, with its records. False
// when the set stays (it is the player's own, the title cannot change it, or the other set
// cannot be played: then one line on standard error says why).
bool stage_choice_step();

// The records session started again on the set in play, for whole games (0) or for practice of
// a stage, as the title's menu chooses; whoever the kept runs were told to is told still.
void stage_choice_restart(int start_stage);
