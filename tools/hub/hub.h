// What a running hub holds: its options, its workers, its rate limits and the proofs it has
// taken from the queue.
#pragma once

#include "hub_options.h"
#include "job_messages.h"
#include "rate_limit.h"
#include "worker_pool.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>

struct Hub {
    HubOptions options;
    std::string me; // this process's name in the queue's claims: random, new at every start
    WorkerPool pool;
    JobLimits run_limits, prove_limits;
    RateLimiter runs_by_address, runs_by_key, stages_by_address, stages_by_key;
    RateLimiter sessions_by_address;
    // The provers wait here for a stage to be queued (by this hub, or another of the database).
    std::mutex wake_lock;
    std::condition_variable wake;
    uint64_t queued = 0; // stages this hub has queued, under wake_lock
    std::atomic<bool> stopping{false};
    // The stages this hub's provers hold, whose leases it renews.
    std::mutex claims_lock;
    std::set<std::string> claims;
};

// The connection to the hub's database for the calling thread; null with the reason.
Db* hub_db(Hub* hub, std::string* error);
