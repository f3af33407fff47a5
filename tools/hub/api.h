// The hub's API on the HTTP server: runs, boards and sessions (api_runs.cpp), stages
// (api_stages.cpp), and around them health, CORS, the request log and the site
// (api_server.cpp).
#pragma once

#include "hub.h"
#include "run/hub_names.h"

#include <httplib.h>

// Body limits: a key script, a stage file; a body may hold its text escaped in JSON, at most
// six bytes for one.
constexpr size_t KEYS_MOST = (size_t)256 << 10;
constexpr size_t STAGE_TEXT_MOST = (size_t)1 << 20;
constexpr size_t JSON_ESCAPED_MOST = 6;
constexpr size_t SMALL_BODY_MOST = 4096;

// The speeds a run may be played at: 50 to 100 %, in steps of 10; each keeps boards apart.
constexpr int SPEED_FULL = HUB_SPEED_FULL;
constexpr int SPEED_LOWEST = 50;
constexpr int SPEED_STEP = 10;

// How long a request waits for a worker before it is answered 503.
constexpr int WORKER_WAIT_MS = 10000;

void add_run_routes(httplib::Server* server, Hub* hub);
void add_stage_routes(httplib::Server* server, Hub* hub);
// Everything: the routes above, /api/health, CORS, the log, the site; false with the reason.
bool set_up_server(httplib::Server* server, Hub* hub, std::string* error);
