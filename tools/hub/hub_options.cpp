/*
 * Reads the command line into a HubOptions. parse_hub_options walks the arguments once: it settles
 * the command, checks that an option is known and has a value, and hands the pair to parse_option,
 * which looks in the NUMBERS table first and then at the text options. Values gather in a local
 * copy that reaches the caller only when the whole line is good, so a refused line leaves the
 * caller's options as they were.
 */
#include "hub_options.h"

#include "platform/echoed_text.h"

#include <cstdlib>
#include <cstring>

const char* const HUB_USAGE =
    "usage: skyframe-hub [--listen HOST:PORT] [--db sqlite:PATH | --db postgresql://...]\n"
    "                    [--site DIR] [--data DIR] [--workers N] [--allow-origin ORIGIN]...\n"
    "                    [--log error|info] [--prove-seconds S] [--prove-states N]\n"
    "                    [--runs-per-minute N] [--stages-per-hour N] [--timeout S]\n"
    "                    [--lease S] [--job-memory MB]\n"
    "       skyframe-hub backup FILE [--db sqlite:PATH]\n"
    "       skyframe-hub --help | --version\n"
    "Serves the hub's API (and with --site the browser build) on --listen\n"
    "(127.0.0.1:8080); the database is sqlite:$XDG_DATA_HOME/skyframe-hub/hub.db unless\n"
    "--db names another, or a PostgreSQL that any number of hubs share.\n";

namespace {

constexpr const char* DB_FILE = "skyframe-hub/hub.db";

// Decimal digits only, from low to high.
bool parse_whole(const char* text, uint64_t low, uint64_t high, uint64_t* value) {
    if (!*text) return false;
    uint64_t n = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        const uint64_t digit = (uint64_t)(*p - '0');
        // Tests before multiplying, so n never passes high nor wraps. With high 65535 and n 6553,
        // a next digit 5 is taken (65530 / 10 is 6553) and a 6 is refused (65529 / 10 is 6552).
        // The subtraction needs high to be at least 9.
        if (n > (high - digit) / 10) return false;
        n = n * 10 + digit;
    }
    *value = n;
    return n >= low;
}

bool parse_listen(const std::string& text, HubOptions* o) {
    // The last colon divides host from port, so an IPv6 host keeps its own colons: "[::1]:8080"
    // gives port 8080 and, once the brackets are off, host "::1". A host is required: ":8080" is
    // refused.
    const size_t colon = text.rfind(':');
    uint64_t port = 0;
    if (colon == std::string::npos || colon == 0 ||
        !parse_whole(text.c_str() + colon + 1, 0, 65535, &port))
        return false;
    o->listen_host = text.substr(0, colon);
    if (o->listen_host.size() > 2 && o->listen_host.front() == '[' && o->listen_host.back() == ']')
        o->listen_host = o->listen_host.substr(1, o->listen_host.size() - 2);
    o->listen_port = (int)port;
    return true;
}

// A numeric option: its field, its range and what it counts.
struct NumberOption {
    const char* name;
    uint64_t low, high;
    const char* what;
};
// known_option, the range check and the error text all read this table. Each high fits an int,
// which the casts in set_number rely on.
constexpr NumberOption NUMBERS[] = {
    {"--workers", 1, 256, "workers"},
    {"--prove-seconds", 1, 86400, "seconds"},
    {"--prove-states", 1000, 1000000000, "states"},
    {"--runs-per-minute", 1, 1000000, "runs"},
    {"--stages-per-hour", 1, 1000000, "stages"},
    {"--timeout", 1, 3600, "seconds"},
    {"--lease", 1, 86400, "seconds"},
    {"--job-memory", 64, 1048576, "megabytes"},
};

// A new row in NUMBERS needs its line here too; without one its value would be accepted and then
// dropped.
void set_number(const std::string& name, uint64_t n, HubOptions* o) {
    if (name == "--workers") o->workers = (int)n;
    if (name == "--prove-seconds") o->prove_seconds = (double)n;
    if (name == "--prove-states") o->prove_states = n;
    if (name == "--runs-per-minute") o->runs_per_minute = (int)n;
    if (name == "--stages-per-hour") o->stages_per_hour = (int)n;
    if (name == "--timeout") o->timeout_seconds = (int)n;
    if (name == "--lease") o->lease_seconds = (int)n;
    if (name == "--job-memory") o->job_memory_mb = (int)n;
}

constexpr const char* TEXT_OPTIONS[] = {"--listen", "--db",   "--log",
                                        "--site",   "--data", "--allow-origin"};

bool known_option(const std::string& arg) {
    for (const NumberOption& n : NUMBERS)
        if (arg == n.name) return true;
    for (const char* name : TEXT_OPTIONS)
        if (arg == name) return true;
    return false;
}

// The option at argv[i] and its value; false with the reason.
bool parse_option(const std::string& arg, const char* value, HubOptions* o, std::string* error) {
    for (const NumberOption& n : NUMBERS)
        if (arg == n.name) {
            uint64_t number = 0;
            if (parse_whole(value, n.low, n.high, &number)) {
                set_number(arg, number, o);
                return true;
            }
            *error = arg + " takes " + n.what + " from " + std::to_string(n.low) + " to " +
                     std::to_string(n.high) + ", not " + quoted(value);
            return false;
        }
    if (arg == "--listen") {
        if (parse_listen(value, o)) return true;
        *error = "--listen takes HOST:PORT (127.0.0.1:8080), not " + quoted(value);
        return false;
    }
    if (arg == "--db") return parse_db_target(value, &o->db, error);
    if (arg == "--log") {
        if (std::strcmp(value, "info") == 0 || std::strcmp(value, "error") == 0) {
            o->log = value[0] == 'i' ? HUB_LOG_INFO : HUB_LOG_ERROR;
            return true;
        }
        *error = "--log takes error or info, not " + quoted(value);
        return false;
    }
    if (arg == "--site" || arg == "--data") {
        (arg == "--site" ? o->site : o->data_dir) = value;
        return true;
    }
    // Only --allow-origin is left, because parse_hub_options has turned away the names
    // known_option does not know. A name added to TEXT_OPTIONS without a branch above would be
    // stored as an origin.
    o->allow_origins.push_back(value); // --allow-origin
    return true;
}

} // namespace

std::string default_db_path() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is passed over in favour of HOME, and a relative HOME gives no path
    // at all, so the default never depends on the directory the hub is started in.
    if (data && data[0] == '/') return std::string(data) + "/" + DB_FILE;
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return "";
    return std::string(home) + "/.local/share/" + DB_FILE;
}

bool parse_hub_options(int argc, char** argv, HubOptions* options, std::string* error) {
    HubOptions o;
    int first = 1;
    if (argc > 1 && std::strcmp(argv[1], "backup") == 0) {
        if (argc < 3 || std::strncmp(argv[2], "--", 2) == 0 || !argv[2][0]) {
            *error = "backup needs the FILE to write";
            return false;
        }
        o.command = HUB_BACKUP;
        o.backup_file = argv[2];
        first = 3;
    }
    bool db_given = false;
    for (int i = first; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h" || arg == "--version") {
            // Only the command reaches the caller: values read before it are dropped and arguments
            // after it are not looked at.
            options->command = arg == "--version" ? HUB_VERSION : HUB_HELP;
            return true;
        }
        if (arg == "--worker") { // the hub's own: a worker of its pool
            o.command = HUB_WORKER;
            continue;
        }
        if (!known_option(arg)) {
            *error =
                (arg.rfind("--", 0) == 0 ? "unknown option " : "unknown argument ") + quoted(arg);
            return false;
        }
        // A value may not begin with "--", so "--site --log info" is told that --site lacks its
        // value instead of taking "--log" as a directory.
        if (i + 1 == argc || !argv[i + 1][0] || std::strncmp(argv[i + 1], "--", 2) == 0) {
            *error = arg + " needs a value";
            return false;
        }
        db_given = db_given || arg == "--db";
        if (!parse_option(arg, argv[++i], &o, error)) return false;
        if (o.command == HUB_BACKUP && arg != "--db") {
            *error = "backup takes only --db";
            return false;
        }
    }
    if (!db_given) {
        const std::string path = default_db_path();
        // A worker goes on with an empty path, as main starts it without using the options.
        if (path.empty() && o.command != HUB_WORKER) {
            *error = "no HOME or XDG_DATA_HOME for the database: name it with --db sqlite:PATH";
            return false;
        }
        o.db = {DB_SQLITE, path};
    }
    *options = o;
    return true;
}
