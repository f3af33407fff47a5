#include "platform/echoed_text.h"

#include <cstdint>
#include <cstdio>

namespace {

// Characters of the text shown before it is cut.
constexpr size_t SHOWN = 200;

// The length of the UTF-8 sequence at text[i] of a character a terminal prints (none of the
// C1 controls, U+0080 to U+009F, which some terminals obey), or 0.
size_t printable_sequence(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return (unsigned char)text[k]; };
    const unsigned char lead = byte(i);
    size_t length;
    uint32_t code;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        code = lead & 0x1fu;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        code = lead & 0x0fu;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80) return 0;
        code = code << 6 | (byte(i + k) & 0x3fu);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
    const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff) return 0;
    return code >= 0xa0 ? length : 0;
}

std::string escaped(std::string_view text, bool in_quotes) {
    std::string shown;
    size_t characters = 0, i = 0;
    for (; i < text.size() && characters < SHOWN; ++characters) {
        const char c = text[i];
        const size_t sequence = (unsigned char)c >= 0x80 ? printable_sequence(text, i) : 0;
        if (sequence) {
            shown.append(text.substr(i, sequence));
            i += sequence;
            continue;
        }
        ++i;
        if (c == '\\' || (c == '\'' && in_quotes)) {
            shown += '\\';
            shown += c;
        } else if (c == '\n') {
            shown += "\\n";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (c == '\0') {
            shown += "\\0";
        } else if ((unsigned char)c < 0x20 || (unsigned char)c >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", (unsigned char)c);
            shown += hex;
        } else {
            shown += c;
        }
    }
    if (in_quotes) shown = "'" + shown + "'";
    if (i < text.size()) shown += "... (" + std::to_string(text.size()) + " bytes in all)";
    return shown;
}

} // namespace

std::string quoted(std::string_view text) {
    return escaped(text, true);
}

std::string printable(std::string_view text) {
    return escaped(text, false);
}
