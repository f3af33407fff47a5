// A pack of the player's own stages: a folder of stage01.std, stage02.std, ... played as a whole
// game with the game's own pictures and sounds.
#pragma once

#include <cstdint>
#include <string>

// The stages of the pack in the folder: stage01.std onwards, as many as follow without a gap
// (at most MAX_STAGES), each of them read by the game's stage reader. False with a one-line
// reason in *error when there is no stage01.std, a stage cannot be read or the reader refuses
// it; *ignored names a file of the folder's stageNN.std that is not played because of a gap
// or the limit ("" when there is none).
bool check_stage_pack(const std::string& folder, int* count, std::string* ignored,
                      std::string* error);

// Checks the pack as above and makes it the game's stages: the stage files come from the
// folder, and the game ends after its last stage. A relative folder is taken from the current
// folder now, so that it means what it meant where the program was started: call it before
// changing into the data folder. A file not played is said on one line of standard error.
// False, changing nothing, with the reason in *error when it cannot be played.
bool use_stage_pack(const std::string& dir, std::string* error);

// The two sets of stages the game ships: its own, in the data folder's stage/, and the expert
// pack beside them in the data folder's stages-expert/. SHIPPED_SET_NAMES are their words on
// the command line (--pack) and in the settings (stages = ...).
enum ShippedSet : int { SET_CLASSIC = 0, SET_EXPERT = 1 };
constexpr int SHIPPED_SETS = 2;
extern const char* const SHIPPED_SET_NAMES[SHIPPED_SETS]; // "classic", "expert"
constexpr const char* EXPERT_PACK_FOLDER = "stages-expert";
bool parse_shipped_set(const std::string& text, ShippedSet* set);
// Makes a shipped set the game's stages, from the data folder (the current folder). False,
// with the game's own stages in play, and the reason in *error when the pack cannot be played.
bool use_shipped_set(ShippedSet set, std::string* error);

// What the player calls the stages in play, as the title's set line and the records' table name
// them: "classic" and "expert" for the shipped sets, "yours (DIR)" for a pack that use_stage_pack
// made the game's, DIR the folder's own name.
std::string played_set_name();
// The shipped set in play; false for a pack of the player's own.
bool played_shipped_set(ShippedSet* set);
// The set line drawn below the title: "STAGES: CLASSIC", "STAGES: EXPERT", "STAGES: YOURS (DIR)".
std::string played_set_line();
// Over a frame the title drew (the root waits on the title), the set line on its plate below
// the title's picture; any other frame is left alone. The shell and the simulator draw it over
// the picture they show, never into the game's own frame.
void draw_set_line(uint8_t* pixels, int32_t pitch);
