// What the page's hub scripts (hub.js, hub_panel.js) hear from the game: each best kept in the
// page's storage, and each attempt at a stage as it is set up, for the hub's session.
#pragma once

#include "records/records_store.h"

#include <string>

// A best kept with its replay under replay_key: a full-speed one goes to the page's hub queue.
void hub_page_best(const KeepResult& result, const std::string& replay_key);
// Once a frame of play: an attempt at a stage just set up, and the game's title, ask the hub
// for a session (the page's scripts know whether there is a hub).
void hub_page_frame();
