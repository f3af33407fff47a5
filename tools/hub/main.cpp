// skyframe-hub: a server where stages are proven on upload and every time on a board is
// proven by its replay.
#include "db.h"
#include "hub_options.h"
#include "serve.h"
#include "worker_process.h"

#include "platform/standard_descriptors.h"

#include <cstdio>
#include <sys/stat.h>

// Parses the options and runs the one command they name. The exit status is 2 for a bad command
// line and 1 for a failed backup; a worker or a serving hub ends with the status its own function
// returns.
int main(int argc, char** argv) {
    open_standard_descriptors();
    HubOptions options;
    std::string error;
    if (!parse_hub_options(argc, argv, &options, &error)) {
        std::fprintf(stderr, "skyframe-hub: %s\n%s", error.c_str(), HUB_USAGE);
        return 2;
    }
    switch (options.command) {
    case HUB_HELP:
        std::fputs(HUB_USAGE, stdout);
        return 0;
    case HUB_VERSION:
        std::printf("skyframe-hub %s\n", SKYFRAME_VERSION);
        return 0;
    case HUB_WORKER:
        return worker_main();
    case HUB_BACKUP: {
        struct stat st;
        // SQLite normally creates a missing file when it opens one, so a mistyped path is refused
        // here before any backup is tried. A PostgreSQL target has no file to look for.
        if (options.db.kind == DB_SQLITE && stat(options.db.where.c_str(), &st) != 0) {
            std::fprintf(stderr, "skyframe-hub: no database at %s\n", options.db.where.c_str());
            return 1;
        }
        if (db_backup(options.db, options.backup_file, &error)) return 0;
        std::fprintf(stderr, "skyframe-hub: %s\n", error.c_str());
        return 1;
    }
    case HUB_SERVE:
        break;
    }
    return serve(options, argv[0]);
}
