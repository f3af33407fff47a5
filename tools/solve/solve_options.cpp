/*
 * Reads the command line into SolveOptions in one pass and then settles the mode. Each argument is
 * tried as a flag first, then as an option with a value; values go straight into the options,
 * while most flags are only noted in Named. choose_mode runs after the last argument, so the order
 * of the options doesn't matter to it. The first error ends the parse with a one-line reason, and
 * the options may then be partly filled.
 */
#include "solve_options.h"

#include "game/stage.h"

#include <cstdlib>
#include <cstring>

// The defaults quoted for --weight and --improve repeat those in SearchSettings and must be
// changed along with them.
const char* const SOLVE_USAGE =
    "usage: skyframe-solve [SET] (--stage N | --all) [--out DIR] [--seconds S] [--jobs J]\n"
    "       skyframe-solve [SET] --full-game [--out DIR] [--seconds S]\n"
    "       skyframe-solve [SET] --check FILE...\n"
    "       skyframe-solve [SET] --windows FILE...\n"
    "       skyframe-solve [SET] --human (--stage N | --all) [--seed N] [--out DIR]\n"
    "       skyframe-solve [SET] --bar (--stage N | --all) [--out DIR] [--jobs J]\n"
    "       skyframe-solve [SET] --medals [--out DIR]\n"
    "       skyframe-solve --help | --version\n"
    "SET: [--data DIR] [--stages DIR] (--stages: a pack of stages in place of the game's;\n"
    "     --bar then finds the solver's proofs in the pack's replays folder)\n"
    "options: --sim PATH (skyframe-sim to verify with), --weight W (distance against time; each\n"
    "         --weight adds a search that runs by turns with the others; default 2, 3 and 5),\n"
    "         --improve N (after the first way, try N more states for shorter ones; 200000),\n"
    "         --draw (the search draws every tick, as the game does; slower),\n"
    "         --budget N (states the human-paced player searches for each decision; 1500)\n"
    "--stage may be given more than once; --full-game reuses the stage proofs found in --out.\n"
    "--medals reads each stage's proof and human-paced runs in the set's replays folder and\n"
    "writes their medals to medals.txt in --out (the form is in docs/medals.md).\n"
    "Proofs go to --out DIR, by default the folder the solver was started in; progress goes\n"
    "to standard error.\n";

namespace {

// Accepts a decimal number only if it fills the whole text: "12x" and "" are refused. *value is
// written on success alone, so a caller's default survives a bad argument.
bool parse_int(const char* text, int low, int high, int* value) {
    char* end = nullptr;
    long n = std::strtol(text, &end, 10);
    // strtol returns the limit of long for a number too large for it, which lies beyond every
    // range used here, so overflow is refused without looking at errno.
    if (!*text || *end || n < low || n > high) return false;
    *value = (int)n;
    return true;
}

bool parse_double(const char* text, double low, double high, double* value) {
    char* end = nullptr;
    double v = std::strtod(text, &end);
    // Written as a negated "within range" because strtod accepts "nan": every comparison with it
    // is false, so this form refuses it where v < low || v > high would let it through.
    if (!*text || *end || !(v >= low && v <= high)) return false;
    *value = v;
    return true;
}

// The modes and flags the command line has named so far.
struct Named {
    bool all = false, full = false, check = false, windows = false, human = false, bar = false;
    bool medals = false;
    bool weights_given = false;
};

// An option without a value (--check takes the file names after it); false for any other.
bool parse_flag(const std::string& arg, int argc, char** argv, int* i, SolveOptions* o,
                Named* named) {
    if (arg == "--all")
        named->all = true;
    else if (arg == "--draw")
        o->draw = true;
    else if (arg == "--full-game")
        named->full = true;
    else if (arg == "--human")
        named->human = true;
    else if (arg == "--bar")
        named->bar = true;
    else if (arg == "--medals")
        named->medals = true;
    else if (arg == "--check" || arg == "--windows") {
        (arg == "--check" ? named->check : named->windows) = true;
        // Leaves *i on the last file name taken, and the caller's loop steps past it. With
        // "--check a.keys b.keys --jobs 4" it stops on b.keys and --jobs is read next. Only a
        // leading "--" ends the list, so a word such as "-h" here is taken as a file.
        for (; *i + 1 < argc && std::strncmp(argv[*i + 1], "--", 2) != 0; ++*i)
            o->check.push_back(argv[*i + 1]);
    } else
        return false;
    return true;
}

// A number within its range, or the error saying which range.
bool number_of(const char* value, int low, int high, int* n, const char* wants,
               std::string* error) {
    if (parse_int(value, low, high, n)) return true;
    *error = wants;
    return false;
}

// An option with its value (one that takes_value names); false with *error for a bad value.
bool parse_value(const std::string& arg, const char* value, SolveOptions* o, Named* named,
                 std::string* error) {
    int n = 0;
    if (arg == "--data")
        o->data_dir = value;
    else if (arg == "--stages")
        o->stages_dir = value;
    else if (arg == "--out")
        o->out_dir = value;
    else if (arg == "--sim")
        o->sim = value;
    else if (arg == "--stage") {
        // This checks only against the fixed maximum; whether the chosen set has that stage is
        // checked in set_up, once the set is known. The text is kept in a variable so that the
        // pointer stays valid during the call.
        const std::string wants = "--stage takes a stage from 1 to " + std::to_string(MAX_STAGES);
        if (!number_of(value, 1, MAX_STAGES, &n, wants.c_str(), error)) return false;
        o->stages.push_back(n);
    } else if (arg == "--seed") {
        // Seeds start at 1 because a seed of 0 in a Proof marks the solver's own.
        if (!number_of(value, 1, 1000000000, &n, "--seed takes a number from 1 to a billion",
                       error))
            return false;
        o->seeds.push_back(n);
    } else if (arg == "--budget") {
        // 0 is refused because decision_states uses it to mean the player's default.
        if (!number_of(value, 1, 100000000, &n,
                       "--budget takes a number of states from 1 to 100 million", error))
            return false;
        o->decision_states = (uint64_t)n;
    } else if (arg == "--jobs") {
        if (!number_of(value, 1, 64, &o->jobs, "--jobs takes a number from 1 to 64", error))
            return false;
    } else if (arg == "--seconds") {
        if (!parse_double(value, 0.1, 86400.0, &o->search.seconds)) {
            *error = "--seconds takes a time in seconds, up to a day";
            return false;
        }
    } else if (arg == "--improve") {
        // 0 is allowed: the search then ends once the state that gave the first way has had its
        // steps tried.
        if (!number_of(value, 0, 1000000000, &n,
                       "--improve takes a number of states, up to a billion", error))
            return false;
        o->search.improve_states = (uint64_t)n;
    } else if (arg == "--weight") {
        double w = 0.0;
        if (!parse_double(value, 0.0, 1000.0, &w)) {
            *error = "--weight takes a number from 0 to 1000";
            return false;
        }
        // The first --weight replaces the default list and later ones add to it: "--weight 4
        // --weight 6" gives 4 and 6. Clearing only after the number has parsed keeps the list from
        // ending up empty, and search_goal divides by its size.
        if (!named->weights_given) o->search.weights.clear();
        named->weights_given = true;
        o->search.weights.push_back(w);
    }
    return true;
}

// Must name the same options as the branches of parse_value. A name only here would be accepted
// with its value and do nothing; a branch only there would be reported as unknown.
bool takes_value(const std::string& arg) {
    for (const char* name : {"--data", "--stages", "--out", "--sim", "--stage", "--seed",
                             "--budget", "--jobs", "--seconds", "--improve", "--weight"})
        if (arg == name) return true;
    return false;
}

// The one mode the options name, and the options that go with it.
bool choose_mode(const Named& named, SolveOptions* o, std::string* error) {
    const bool human = named.human, bar = named.bar, full = named.full;
    const bool check = named.check || named.windows;
    // Each bool adds 0 or 1, and --stage and --all together count as one choice. "--stage 3 --all"
    // gives 1, "--stage 3 --full-game" gives 2, and no mode at all gives 0.
    int modes =
        (named.all || !o->stages.empty()) + full + named.check + named.windows + named.medals;
    if (modes != 1) {
        *error = "give one of --stage N, --all, --full-game, --check FILE..., --windows FILE... or "
                 "--medals";
        return false;
    }
    // --human and --bar are not counted as modes, as they only change how the chosen stages are
    // played. With exactly one mode given, ruling out the others leaves --stage or --all.
    if ((human || bar) && (full || check || named.medals || (human && bar))) {
        *error = "--human and --bar go with --stage N or --all, and not together";
        return false;
    }
    if (!o->seeds.empty() && !human) {
        *error = "--seed goes with --human";
        return false;
    }
    // Must follow the test above, which would otherwise take this default for a seed given without
    // --human.
    if (o->seeds.empty()) o->seeds.push_back(1);
    if (check && o->check.empty()) {
        *error = named.check ? "--check needs the proofs to replay" : "--windows needs the runs";
        return false;
    }
    o->all = named.all;
    // The order matters: check is also true for --windows, so named.windows has to be tested
    // before it.
    o->mode = named.medals    ? SOLVE_MEDALS
              : full          ? SOLVE_FULL_GAME
              : named.windows ? SOLVE_WINDOWS
              : check         ? SOLVE_CHECK
              : human         ? SOLVE_HUMAN
              : bar           ? SOLVE_BAR
                              : SOLVE_STAGES;
    return true;
}

} // namespace

SolveParse parse_solve_options(int argc, char** argv, SolveOptions* o, std::string* error) {
    Named named;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Returns at once, so help needs no mode and later arguments go unread, but an error in an
        // earlier argument comes first.
        if (arg == "--help" || arg == "-h") return SOLVE_PARSE_HELP;
        if (arg == "--version") return SOLVE_PARSE_VERSION;
        if (parse_flag(arg, argc, argv, &i, o, &named)) continue;
        // Tested before looking for a value, so an unknown option at the very end is called
        // unknown rather than said to need a value.
        if (!takes_value(arg)) {
            *error = (arg.rfind("-", 0) == 0 ? "unknown option " : "unknown argument ") + arg;
            return SOLVE_PARSE_ERROR;
        }
        if (i + 1 >= argc) {
            *error = arg + " needs a value";
            return SOLVE_PARSE_ERROR;
        }
        // The next word is the value whatever it looks like, even one starting with "--".
        if (!parse_value(arg, argv[++i], o, &named, error)) return SOLVE_PARSE_ERROR;
    }
    return choose_mode(named, o, error) ? SOLVE_PARSE_RUN : SOLVE_PARSE_ERROR;
}
