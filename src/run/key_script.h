// Key scripts: which keys are down on each tick, as lines of "N KEYS" (for the next N ticks the
// keys in KEYS are down; U Up, D Down, S Space, E Escape, - none; # starts a comment).
#pragma once

#include "platform/platform.h" // KEY_BIT_*

#include <cstdint>
#include <string>
#include <vector>

// N ticks with the same keys down.
struct KeyRun {
    uint64_t ticks;
    uint8_t keys;
};

struct KeyScript {
    std::vector<KeyRun> runs;
    uint64_t total_ticks;
};

// Key script files (and proofs) are read whole, up to 16 MiB: no script of a real run comes near
// (an hour of play is 72,000 ticks), and a larger file is refused rather than read without end.
constexpr size_t KEY_FILE_MAX_BYTES = (size_t)16 << 20;
enum KeyFileRead : int { KEY_FILE_OK, KEY_FILE_UNREADABLE, KEY_FILE_TOO_LARGE };
// The file's text ("-" standard input) into *text; otherwise the reason, naming the file, in
// *error.
KeyFileRead read_key_file(const std::string& path, std::string* text, std::string* error);

// Reads a whole script. On a malformed line returns false with "line N: what is wrong" in
// *error; the script is then incomplete.
bool parse_key_script(const std::string& text, KeyScript* script, std::string* error);

// One tick's keys as a line of KEYS alone (as after the count of a script line: "US", "-"),
// for --step. False with the reason in *error.
bool parse_step_keys(const std::string& line, uint8_t* keys, std::string* error);

// The keys of each tick in turn, then no key once the script has run out.
struct KeyCursor {
    const KeyScript* script;
    size_t run;
    uint64_t used; // ticks taken from the current run
};
KeyCursor key_cursor(const KeyScript* script);
uint8_t next_keys(KeyCursor* cursor);

// Adds one tick to a script, joining it to the last run when the keys are the same.
void append_tick(KeyScript* script, uint8_t keys);
// The script as text: the comment lines of header (each line gets "# "), then one run a line.
std::string format_key_script(const KeyScript& script, const std::string& header);
