// The hub's lines on standard error (the journal, under systemd): one a request at --log info,
// and whatever goes wrong at any level. Every outside text in them is echoed printable.
#pragma once

#include <string>

// Writes "skyframe-hub: " and the line, whole, whichever thread writes.
void hub_say(const std::string& line);
