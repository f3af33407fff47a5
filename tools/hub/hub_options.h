// The hub's command line.
#pragma once

#include "db.h"

#include <cstdint>
#include <string>
#include <vector>

enum HubCommand : int { HUB_SERVE, HUB_BACKUP, HUB_WORKER, HUB_HELP, HUB_VERSION };

// --log error says only what goes wrong; --log info adds one line for every request.
enum HubLog : int { HUB_LOG_ERROR, HUB_LOG_INFO };

struct HubOptions {
    HubCommand command = HUB_SERVE;
    std::string listen_host = "127.0.0.1";
    int listen_port = 8080;
    DbTarget db;          // parse_hub_options fills in the default
    std::string site;     // the browser build to serve beside the API; empty: none
    std::string data_dir; // the game's data; empty: found as the game finds it
    int workers = 0;      // 0: one for each core
    std::vector<std::string> allow_origins;
    HubLog log = HUB_LOG_ERROR;
    double prove_seconds = 120.0;
    uint64_t prove_states = 10000000;
    int runs_per_minute = 30; // each address, and each key
    int stages_per_hour = 10;
    int timeout_seconds = 10; // a client that sends or reads nothing for this long is let go
    int lease_seconds = 30;   // a proof not heard of for this long is another hub's to take
    int job_memory_mb = 2048;
    std::string backup_file;
};

// False with a one-line reason in *error.
bool parse_hub_options(int argc, char** argv, HubOptions* options, std::string* error);

// $XDG_DATA_HOME/skyframe-hub/hub.db (~/.local/share/skyframe-hub/hub.db); empty when neither
// is known.
std::string default_db_path();

extern const char* const HUB_USAGE;
