// The hub at work: its database migrated, its workers started, the provers and the HTTP
// server running until SIGTERM or SIGINT.
#pragma once

#include "hub_options.h"

// The exit status: 0 after a signal stopped it, 1 when it could not start, 2 for a data folder
// that is not there.
int serve(const HubOptions& options, const char* argv0);
