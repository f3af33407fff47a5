/*
 * Reads key scripts from text, plays them back a tick at a time, records them a tick at a time and
 * writes them out again. A script is a list of runs, each a number of ticks with the same keys
 * held, and total_ticks is kept equal to their sum. What format_key_script writes,
 * parse_key_script reads back, header lines being comments to it.
 */
#include "run/key_script.h"

#include "platform/whole_file.h"

#include <cstring>

namespace {

// Parser and writer share this table; its order is the order in which letters are written.
constexpr struct {
    char letter;
    uint8_t bit;
} KEY_LETTERS[] = {
    {'U', KEY_BIT_UP}, {'D', KEY_BIT_DOWN}, {'S', KEY_BIT_SPACE}, {'E', KEY_BIT_ESCAPE}};

// The carriage return counts as blank, so lines that end in CR LF parse too.
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// One line without its comment. False with the reason in *why when it is no "N KEYS" line;
// *ticks 0 for a line that holds nothing.
bool parse_line(const char* begin, const char* end, KeyRun* run, const char** why) {
    const char* p = begin;
    while (p < end && is_blank(*p))
        ++p;
    run->ticks = 0;
    run->keys = 0;
    if (p == end) return true;
    if (*p < '0' || *p > '9') {
        *why = "expected a tick count";
        return false;
    }
    uint64_t ticks = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        // Checked before the multiplication: up to this limit, ticks * 10 + 9 still fits in 64
        // bits.
        if (ticks > (UINT64_MAX - 9) / 10) {
            *why = "tick count too large";
            return false;
        }
        ticks = ticks * 10 + (uint64_t)(*p - '0');
    }
    if (ticks == 0) {
        *why = "tick count must be at least 1";
        return false;
    }
    // "12" alone lacks its keys, while "12x" is no count at all.
    if (p == end || !is_blank(*p)) {
        *why = p == end ? "missing keys (U, D, S, E or - for none)" : "expected a tick count";
        return false;
    }
    while (p < end && is_blank(*p))
        ++p;
    const char* keys = p;
    while (p < end && !is_blank(*p))
        ++p;
    const char* keys_end = p;
    while (p < end && is_blank(*p))
        ++p;
    if (keys == keys_end) {
        *why = "missing keys (U, D, S, E or - for none)";
        return false;
    }
    if (p != end) {
        *why = "unexpected text after the keys";
        return false;
    }
    // Only a lone "-" means no keys; in "U-" it is an unknown key.
    if (keys_end - keys == 1 && *keys == '-') {
        run->ticks = ticks;
        return true;
    }
    uint8_t bits = 0;
    for (const char* k = keys; k < keys_end; ++k) {
        uint8_t bit = 0;
        for (const auto& key : KEY_LETTERS)
            if (key.letter == *k) bit = key.bit;
        if (!bit) {
            *why = "unknown key (use U, D, S, E, or - alone for none)";
            return false;
        }
        // Order and repeats do not matter: "SU" and "USU" give the same bits.
        bits |= bit;
    }
    run->ticks = ticks;
    run->keys = bits;
    return true;
}

} // namespace

// *script is emptied first and filled as lines pass, so after a failure it holds the runs before
// the bad line.
bool parse_key_script(const std::string& text, KeyScript* script, std::string* error) {
    script->runs.clear();
    script->total_ticks = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    for (uint64_t line = 1;; ++line) {
        const char* line_end = (const char*)std::memchr(p, '\n', (size_t)(end - p));
        if (!line_end) line_end = end;
        const char* comment = (const char*)std::memchr(p, '#', (size_t)(line_end - p));
        KeyRun run;
        const char* why = "";
        if (!parse_line(p, comment ? comment : line_end, &run, &why)) {
            *error = "line " + std::to_string(line) + ": " + why;
            return false;
        }
        // Each count fits by itself, but their sum might not; this keeps total_ticks from
        // wrapping.
        if (run.ticks > UINT64_MAX - script->total_ticks) {
            *error = "line " + std::to_string(line) + ": script too long";
            return false;
        }
        // Blank and comment lines add no run, yet they count in the line numbers of errors.
        if (run.ticks) {
            script->runs.push_back(run);
            script->total_ticks += run.ticks;
        }
        if (line_end == end) break;
        p = line_end + 1;
    }
    return true;
}

bool parse_step_keys(const std::string& line, uint8_t* keys, std::string* error) {
    KeyScript script;
    // Borrows the script parser by making the keys a run of one tick: "US" is read as "1 US".
    if (!parse_key_script("1 " + line, &script, error)) {
        // The caller gave a single line, so the line number would only confuse.
        const std::string where = "line 1: ";
        if (error->rfind(where, 0) == 0) error->erase(0, where.size());
        return false;
    }
    *keys = script.runs.empty() ? 0 : script.runs[0].keys;
    return true;
}

// Keeps the pointer, not a copy: the script must outlive the cursor.
KeyCursor key_cursor(const KeyScript* script) {
    return {script, 0, 0};
}

// Moves on only when the next tick is asked for. Runs of 2 ticks U and 1 tick D give U, U, D, then
// no keys for as long as it is called.
uint8_t next_keys(KeyCursor* cursor) {
    const std::vector<KeyRun>& runs = cursor->script->runs;
    while (cursor->run < runs.size() && cursor->used == runs[cursor->run].ticks) {
        ++cursor->run;
        cursor->used = 0;
    }
    if (cursor->run == runs.size()) return 0;
    ++cursor->used;
    return runs[cursor->run].keys;
}

// Lengthens the last run while the keys stay the same, so U, U, D becomes two runs, of 2 ticks and
// 1.
void append_tick(KeyScript* script, uint8_t keys) {
    ++script->total_ticks;
    if (!script->runs.empty() && script->runs.back().keys == keys) {
        ++script->runs.back().ticks;
        return;
    }
    script->runs.push_back({1, keys});
}

std::string format_key_script(const KeyScript& script, const std::string& header) {
    std::string text;
    size_t start = 0;
    while (start < header.size()) {
        size_t stop = header.find('\n', start);
        if (stop == std::string::npos) stop = header.size();
        // Each header line gets its own "#", or the parser would take the second for a run.
        text += "# " + header.substr(start, stop - start) + "\n";
        start = stop + 1;
    }
    for (const KeyRun& run : script.runs) {
        text += std::to_string(run.ticks) + " ";
        // A run without keys still needs its second field; the parser refuses a bare count.
        if (!run.keys) text += '-';
        for (const auto& key : KEY_LETTERS)
            if (run.keys & key.bit) text += key.letter;
        text += '\n';
    }
    return text;
}

KeyFileRead read_key_file(const std::string& path, std::string* text, std::string* error) {
    const std::string name = path == "-" ? "standard input" : path;
    std::string why;
    const WholeFileRead read = path == "-"
                                   ? read_rest_of_file(stdin, text, &why, KEY_FILE_MAX_BYTES)
                                   : read_whole_file(path.c_str(), text, &why, KEY_FILE_MAX_BYTES);
    if (read == WHOLE_FILE_OK) return KEY_FILE_OK;
    *error = name + ": " + why + ", no key script";
    // Too large is told apart from the other failures, which all come back as unreadable.
    return read == WHOLE_FILE_TOO_LARGE ? KEY_FILE_TOO_LARGE : KEY_FILE_UNREADABLE;
}
