#include "game/stage_scanner.h"

#include <cstring>

namespace {

// The white space of the C locale.
bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

void skip_space(StageScanner* s) {
    while (s->at < s->end && is_space(*s->at))
        ++s->at;
}

// "%d". Like fscanf, a sign is consumed even when no digit follows it (the conversion then
// fails). The C library leaves a value beyond the int range undefined; here it saturates.
bool scan_int(StageScanner* s, int32_t* value) {
    skip_space(s);
    bool negative = false;
    if (s->at < s->end && (*s->at == '+' || *s->at == '-')) {
        negative = *s->at == '-';
        ++s->at;
    }
    if (s->at == s->end || !is_digit(*s->at)) return false;
    const int64_t limit = negative ? 2147483648LL : 2147483647LL;
    int64_t magnitude = 0;
    for (; s->at < s->end && is_digit(*s->at); ++s->at) {
        magnitude = magnitude * 10 + (*s->at - '0');
        if (magnitude > limit) magnitude = limit;
    }
    *value = (int32_t)(negative ? -magnitude : magnitude);
    return true;
}

// A literal comma: it must be the very next character; anything else is left unread.
bool scan_comma(StageScanner* s) {
    if (s->at == s->end || *s->at != ',') return false;
    ++s->at;
    return true;
}

} // namespace

bool scan_word(StageScanner* s, const char** word, size_t* length) {
    skip_space(s);
    if (s->at == s->end) return false;
    const char* start = s->at;
    while (s->at < s->end && !is_space(*s->at))
        ++s->at;
    *word = start;
    *length = (size_t)(s->at - start);
    return true;
}

bool word_is(const char* word, size_t length, const char* keyword) {
    return length == std::strlen(keyword) && std::memcmp(word, keyword, length) == 0;
}

int scan_ints(StageScanner* s, int32_t* values, int count, bool final_comma) {
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !scan_comma(s)) return i;
        if (!scan_int(s, &values[i])) return i;
    }
    if (final_comma) scan_comma(s);
    return count;
}
