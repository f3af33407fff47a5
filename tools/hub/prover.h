// The hub's provers: threads, as many as its workers less one (one when it has one), so that a
// run always finds a worker; each takes the next stage from the database's queue, proves it on
// a worker and writes the outcome. Another thread renews the leases of the stages they hold,
// so that another hub takes a stage only once this one has stopped hearing of it, and forgets
// the sessions older than SESSION_LIFE_MS. A proof
// whose worker was lost or killed goes back to the queue; one stopped MOST_PROOF_ATTEMPTS times
// is refused.
#pragma once

#include "hub.h"

#include <thread>
#include <vector>

constexpr int MOST_PROOF_ATTEMPTS = 3;
// A session paces a run played within a day of it; the table keeps no more.
constexpr int64_t SESSION_LIFE_MS = 24 * 60 * 60 * 1000;

void start_provers(Hub* hub, std::vector<std::thread>* threads);
// A stage was queued: a waiting prover takes it at once.
void wake_provers(Hub* hub);
// Sets hub->stopping, ends the workers' jobs and waits for the threads.
void stop_provers(Hub* hub, std::vector<std::thread>* threads);
