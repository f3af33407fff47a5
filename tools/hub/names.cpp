/*
 * Checks names and reduces them to a form for comparison. name_form works in two passes: the first
 * lowers the case, drops separators and swaps look-alikes, the second joins pairs. The order
 * matters, as the first pass can bring a pair together: "C-1ay" becomes "clay" and then "day".
 */
#include "names.h"

#include <cctype>
#include <cstdio>

namespace {

// Characters that pass for letters, each with the letter it is read as.
constexpr struct {
    char seen;
    char read;
} LOOK_ALIKES[] = {{'0', 'o'}, {'1', 'l'}, {'i', 'l'}, {'|', 'l'}, {'!', 'l'}, {'5', 's'},
                   {'$', 's'}, {'2', 'z'}, {'8', 'b'}, {'@', 'a'}, {'3', 'e'}, {'7', 't'}};
// Pairs that pass for one letter.
constexpr struct {
    const char* seen;
    char read;
} JOINED[] = {{"rn", 'm'}, {"vv", 'w'}, {"cl", 'd'}};
// Marks that set words apart and read as nothing.
constexpr const char* SEPARATORS = " _-.,'`\"~^*";

std::string said(char c) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%02x", (unsigned char)c);
    return text;
}

} // namespace

bool check_name(const std::string& name, size_t most, std::string* why) {
    const std::string rule = "a name is 1 to " + std::to_string(most) + " printable characters";
    // Lengths are in bytes, so a name with UTF-8 letters may be refused for its length before its
    // bytes are looked at.
    if (name.empty() || name.size() > most) {
        *why = rule + ", this one has " + std::to_string(name.size());
        return false;
    }
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = (unsigned char)name[i];
        if (c < 0x20 || c > 0x7e) {
            *why = rule + " (letters, digits, punctuation, single spaces), not the byte " +
                   said(name[i]) + " at " + std::to_string(i + 1);
            return false;
        }
        if (c == ' ' && (i == 0 || i + 1 == name.size() || name[i - 1] == ' ')) {
            *why = rule + ", with no space at either end nor two together";
            return false;
        }
    }
    return true;
}

std::string name_form(const std::string& name) {
    std::string read;
    for (char c : name) {
        c = (char)std::tolower((unsigned char)c);
        bool separator = false;
        for (const char* s = SEPARATORS; *s; ++s)
            separator = separator || *s == c;
        if (separator) continue;
        // No letter on the read side is also on the seen side, so a character is swapped at most
        // once.
        for (const auto& alike : LOOK_ALIKES)
            if (alike.seen == c) c = alike.read;
        read += c;
    }
    std::string form;
    // At the last character compare has only one to look at, so no pair matches. Joined letters
    // are not looked at again: "vvv" gives "wv".
    for (size_t i = 0; i < read.size(); ++i) {
        bool joined = false;
        for (const auto& pair : JOINED)
            if (!joined && read.compare(i, 2, pair.seen) == 0) {
                form += pair.read;
                ++i;
                joined = true;
            }
        if (!joined) form += read[i];
    }
    // A name made only of separators, such as "...", would share the empty form with all others of
    // its kind, so it stands for itself.
    return form.empty() ? name : form;
}
