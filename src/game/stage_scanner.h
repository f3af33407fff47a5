// Reads the text of a stage file from memory by the rules of the C library's formatted input:
// "%s" words, "%d" integers and literal commas, each consuming exactly what fscanf would.
#pragma once

#include <cstddef>
#include <cstdint>

struct StageScanner {
    const char* at;  // next unread character
    const char* end; // one past the last character
};

// "%s": skips white space, then takes every character up to the next white space or the end.
// The word is a view into the text, so a word of any length is read whole. False at the end.
bool scan_word(StageScanner* scanner, const char** word, size_t* length);

// Whether the word read is exactly the keyword (case and length matter).
bool word_is(const char* word, size_t length, const char* keyword);

// The integers of one conversion call "%d,%d,...,%d" (count integers), with final_comma a
// further "," at its end. Converted values go into values[0..]; the rest are left as they
// were. Returns how many were converted. The call stops at the first integer that cannot be
// read or the first comma that does not follow its integer directly.
int scan_ints(StageScanner* scanner, int32_t* values, int count, bool final_comma);
