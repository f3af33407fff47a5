/*
 * Runs the threads that prove queued stages. Each prover claims a stage from the database, proves
 * it on a pool worker and writes the outcome or puts the stage back; lease_keeper meanwhile renews
 * the lease of each stage listed in hub->claims, which claims_lock guards. Idle threads sleep in
 * pause_for on hub->wake, which wake_provers and stop_provers signal.
 */
#include "prover.h"

#include "hub_log.h"
#include "hub_time.h"
#include "store.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>

using nlohmann::json;

namespace {

// How often an idle prover looks for stages another hub queued.
constexpr int POLL_MS = 1000;

// Waits for ms, or less when the hub stops or (with wakes) queues a stage.
void pause_for(Hub* hub, int ms, bool wakes = false) {
    std::unique_lock<std::mutex> hold(hub->wake_lock);
    // Read under wake_lock, so a stage queued once the wait has begun changes the count and ends
    // it, while a spurious wake-up does not.
    const uint64_t queued = hub->queued;
    hub->wake.wait_for(hold, std::chrono::milliseconds(ms),
                       [&] { return hub->stopping.load() || (wakes && hub->queued != queued); });
}

int64_t lease_ms(const Hub* hub) {
    return (int64_t)hub->options.lease_seconds * 1000;
}

// What a proof's process that died is said to have died of.
std::string death(const Hub* hub, int signal) {
    if (signal == SIGXCPU)
        return "the proof took more than " + std::to_string(hub->prove_limits.cpu_seconds) +
               " s of processor time";
    std::string why = "the proof's process ended on signal " + std::to_string(signal) + " (" +
                      sigabbrev_np(signal) + ")";
    // An allocation failure that nothing catches ends a C++ program in abort, hence the guess from
    // SIGABRT.
    if (signal == SIGABRT)
        why += ", most likely out of its " + std::to_string(hub->prove_limits.memory_mb) +
               " MB of memory";
    return why;
}

// Proves the stage on the first worker to come free. False when it must go back to the queue:
// its worker was lost or killed, or the hub is stopping.
bool prove_on_worker(Hub* hub, const std::string& text, StageOutcome* outcome) {
    ProvingBudget budget;
    budget.seconds = hub->options.prove_seconds;
    budget.states = hub->options.prove_states;
    const json request = prove_request(text, budget, hub->prove_limits);
    json answer;
    JobEnd end = JOB_NO_WORKER;
    // Asks again while no worker is free, and looks at stopping between tries.
    while (!hub->stopping && end == JOB_NO_WORKER)
        end = pool_run(&hub->pool, request, &answer, POLL_MS);
    if (end != JOB_ANSWERED) return false;
    const int signal = answer_signal(answer);
    // An answer that arrives while the hub stops may be a result of the stop itself, so it is not
    // taken as a verdict. Signals other than SIGKILL are verdicts: the stage is refused with the
    // signal as its reason.
    if (signal == SIGKILL || hub->stopping) return false;
    if (signal) {
        outcome->reason = death(hub, signal);
        return true;
    }
    const StageProven p = prove_answer(answer);
    *outcome = {p.proven, p.reason, p.proof, p.time_limit, p.medals, (int64_t)p.tightest_ms};
    return true;
}

void take_stage(Hub* hub, Db* db, const JobClaim& claim) {
    std::string error, text;
    StageOutcome outcome;
    bool found = false;
    bool decided = true;
    // A stage whose proof is killed each time would otherwise go back to the queue for ever; past
    // the limit it is refused without another try.
    if (claim.attempts > MOST_PROOF_ATTEMPTS)
        outcome.reason = "the proof was stopped " + std::to_string(MOST_PROOF_ATTEMPTS) +
                         " times before it ended";
    else if (!find_stage_text(db, claim.stage_id, &text, &found, &error))
        decided = false;
    else if (found)
        decided = prove_on_worker(hub, text, &outcome);
    // decided is false when the text could not be read or the proof gave no verdict; the stage is
    // then put back for a later claim.
    const bool written = decided
                             ? finish_job(db, claim.stage_id, hub->me, outcome, now_ms(), &error)
                             : requeue_job(db, claim.stage_id, hub->me, &error);
    if (!written)
        hub_say("stage " + claim.stage_id + ": the database failed: " + error);
    else if (decided && hub->options.log == HUB_LOG_INFO)
        hub_say("stage " + claim.stage_id +
                (outcome.proven ? " proven" : " refused: " + outcome.reason));
}

void prover(Hub* hub) {
    std::string said;
    while (!hub->stopping) {
        std::string error;
        Db* db = hub_db(hub, &error);
        JobClaim claim;
        bool taken = false;
        const int64_t now = now_ms();
        if (!db || !claim_job(db, hub->me, now, now + lease_ms(hub), &claim, &taken, &error)) {
            if (error != said) hub_say("the proving queue: " + error); // once, not every second
            said = error;
            // Does not wake for a queued stage, which is no reason to try a failing database
            // sooner.
            pause_for(hub, POLL_MS);
            continue;
        }
        said.clear();
        if (!taken) {
            pause_for(hub, POLL_MS, true);
            continue;
        }
        {
            std::lock_guard<std::mutex> hold(hub->claims_lock);
            hub->claims.insert(claim.stage_id);
        }
        // The claim stays listed until the outcome is written, so that its lease is renewed
        // through the whole proof.
        take_stage(hub, db, claim);
        std::lock_guard<std::mutex> hold(hub->claims_lock);
        hub->claims.erase(claim.stage_id);
    }
}

// Renews the leases a third of the way through, so that one late renewal loses nothing; and
// forgets the old sessions.
void lease_keeper(Hub* hub) {
    while (!hub->stopping) {
        // A lease of 30 s is renewed every 10 s.
        pause_for(hub, (int)std::max<int64_t>(lease_ms(hub) / 3, 200));
        std::vector<std::string> held;
        {
            // The claims are copied so that the lock is not held during the database calls, where
            // it would hold up provers adding or dropping theirs.
            std::lock_guard<std::mutex> hold(hub->claims_lock);
            held.assign(hub->claims.begin(), hub->claims.end());
        }
        std::string error;
        Db* db = hub_db(hub, &error);
        if (db && !forget_sessions(db, now_ms() - SESSION_LIFE_MS, &error))
            hub_say("the sessions: " + error);
        for (const std::string& id : held) {
            bool ours = false;
            if (db && !renew_job(db, id, hub->me, now_ms() + lease_ms(hub), &ours, &error))
                hub_say("stage " + id + ": its lease: " + error);
        }
    }
}

} // namespace

void start_provers(Hub* hub, std::vector<std::thread>* threads) {
    const int workers = (int)hub->pool.workers.size();
    // One worker is left out of proving when there are several: 8 workers give 7 provers. The pool
    // must have its workers by now, as they are counted only here.
    const int provers = workers > 1 ? workers - 1 : 1;
    for (int i = 0; i < provers; ++i)
        threads->emplace_back(prover, hub);
    threads->emplace_back(lease_keeper, hub);
}

void wake_provers(Hub* hub) {
    {
        std::lock_guard<std::mutex> hold(hub->wake_lock);
        ++hub->queued;
    }
    hub->wake.notify_all();
}

void stop_provers(Hub* hub, std::vector<std::thread>* threads) {
    {
        // stopping is atomic, yet it is set under wake_lock: otherwise a thread could test it,
        // find it false, and begin to wait just after the notify below.
        std::lock_guard<std::mutex> hold(hub->wake_lock);
        hub->stopping = true;
    }
    hub->wake.notify_all();
    pool_stop(&hub->pool);
    for (std::thread& t : *threads)
        t.join();
    threads->clear();
}
