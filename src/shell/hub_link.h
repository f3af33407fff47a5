// The game's link to a hub (hub = URL in the settings, or --hub URL). The bests the game keeps
// of its own stages, and of a hub stage it plays, are queued in the records' folder
// (run/hub_names.h says how) and sent by skyframe-hub-client, a program of its own that the game
// starts in the background before its window opens and again once the game has ended: never on the
// frame loop. A run the hub cannot take now waits in the queue for the next start. --hub-stages and
// --hub-play ask the same program, before the window opens.
#pragma once

#include "records/records_store.h"

#include <string>
#include <vector>

struct HubLink {
    std::string url;     // empty: no hub
    std::string name;    // the player's name on the hub's boards
    std::string client;  // the client program; empty when the game has none beside it
    std::string records; // the records' folder, where the queue and the player's key are
    std::string stage;   // the hub stage played (--hub-play), empty for the game's own
};

extern HubLink g_hub;

// skyframe-hub-client beside the game (in its build) or in <prefix>/libexec/skyframe; empty
// when there is neither.
std::string hub_client_path(const char* exe_path);

// The player's name when the settings give none: the login name, as far as it is printable and
// at most 24 characters.
std::string default_hub_name();

// What keeping a tick's runs did: every new best of the game's own stages (and the game), or of
// the hub stage in play, goes into the queue. For g_records.kept.
void hub_queue_bests(const std::vector<KeepResult>& results);

// Starts the client on the queue without waiting for it.
void hub_send_queue();

// --hub-stages: the client's list on standard output; its exit status (0 when it listed).
int hub_list_stages();

// --hub-play ID: the stage fetched into the records' folder (hub-stages/ID/stage01.std); its
// folder, or empty after saying why on standard error.
std::string hub_fetch_stage(const std::string& id);
