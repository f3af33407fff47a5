/*
 * Tries the variable, then HOME, and takes a value only when it begins with a slash; a rejected
 * variable is held in `ignored` until the outcome is known.
 */
#include "platform/xdg_base_dir.h"

#include "platform/echoed_text.h"

#include <cstdlib>

std::string xdg_base_dir(const char* variable, const char* under_home, std::string* note) {
    note->clear();
    const char* base = std::getenv(variable);
    if (base && base[0] == '/') return base;
    std::string ignored;
    // An empty variable counts as unset and earns no note.
    if (base && *base)
        ignored = std::string(variable) + " " + quoted(base) + " is not an absolute path; ";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') {
        if (!ignored.empty()) *note = ignored + "it is ignored";
        return std::string(home) + "/" + under_home;
    }
    if (!home || !*home)
        *note = ignored + "HOME is not set";
    else
        *note = ignored + "HOME " + quoted(home) + " is not an absolute path";
    return "";
}
