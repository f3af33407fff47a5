#include "serve.h"

#include "api.h"
#include "hub.h"
#include "hub_ids.h"
#include "hub_log.h"
#include "migrations.h"
#include "prover.h"
#include "run/data_dir.h"

#include <csignal>
#include <filesystem>
#include <pthread.h>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr int64_t MINUTE_MS = 60 * 1000;
constexpr int64_t HOUR_MS = 60 * MINUTE_MS;
// Sessions are asked for once a stage starts, a few times as often as runs come.
constexpr int SESSIONS_PER_RUN = 4;
// The processor time of one run's replay: the longest script takes about a second.
constexpr int RUN_CPU_SECONDS = 10;
// A proof's: the search's budget, then the five human-paced runs and their windows.
constexpr int PROVE_CPU_FACTOR = 4;
constexpr int PROVE_CPU_EXTRA = 60;

void set_limits(Hub* hub) {
    const HubOptions& o = hub->options;
    rate_limit_set(&hub->runs_by_address, o.runs_per_minute, MINUTE_MS);
    rate_limit_set(&hub->runs_by_key, o.runs_per_minute, MINUTE_MS);
    rate_limit_set(&hub->sessions_by_address, o.runs_per_minute * SESSIONS_PER_RUN, MINUTE_MS);
    rate_limit_set(&hub->stages_by_address, o.stages_per_hour, HOUR_MS);
    rate_limit_set(&hub->stages_by_key, o.stages_per_hour, HOUR_MS);
    hub->run_limits = {RUN_CPU_SECONDS, o.job_memory_mb};
    hub->prove_limits = {(int)o.prove_seconds * PROVE_CPU_FACTOR + PROVE_CPU_EXTRA,
                         o.job_memory_mb};
}

// The database made ready on this thread's connection; false after saying why.
bool ready_database(Hub* hub) {
    std::string error;
    Db* db = hub_db(hub, &error);
    if (db && migrate(db, &error)) return true;
    hub_say(error);
    return false;
}

// Binds the address; the port bound (the one given, or any free one for port 0), or -1.
int bind_listener(httplib::Server* server, const HubOptions& o) {
    if (o.listen_port == 0) return server->bind_to_any_port(o.listen_host);
    return server->bind_to_port(o.listen_host, o.listen_port) ? o.listen_port : -1;
}

std::string where(const HubOptions& o) {
    return o.db.kind == DB_SQLITE ? "sqlite " + o.db.where : "postgresql";
}

} // namespace

Db* hub_db(Hub* hub, std::string* error) {
    return thread_db(hub->options.db, error);
}

int serve(const HubOptions& options, const char* argv0) {
    std::signal(SIGPIPE, SIG_IGN);
    Hub hub;
    hub.options = options;
    HubOptions& o = hub.options;
    // Paths of the caller's folder, before the hub changes into the data folder.
    if (o.db.kind == DB_SQLITE) o.db.where = fs::absolute(o.db.where).string();
    if (!o.site.empty()) o.site = fs::absolute(o.site).string();
    const DataDirEntry data = enter_game_data(o.data_dir, argv0);
    if (!data.entered) {
        hub_say(data.message);
        return 2;
    }
    if (!ready_database(&hub)) return 1;
    hub.me = random_hex(8);
    set_limits(&hub);

    // Every thread from here on leaves SIGTERM and SIGINT to the one that waits for them.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);

    std::string error;
    const int workers =
        o.workers ? o.workers : (int)std::max(1u, std::thread::hardware_concurrency());
    if (!pool_start(&hub.pool, {executable_path(argv0), "--worker"}, workers, &error)) {
        hub_say(error);
        return 1;
    }
    httplib::Server server;
    if (!set_up_server(&server, &hub, &error)) {
        hub_say(error);
        pool_stop(&hub.pool);
        return 1;
    }
    const int port = bind_listener(&server, o);
    if (port < 0) {
        hub_say("cannot listen on " + o.listen_host + ":" + std::to_string(o.listen_port));
        pool_stop(&hub.pool);
        return 1;
    }
    std::vector<std::thread> provers;
    start_provers(&hub, &provers);
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stops, &signal);
        server.stop();
    });
    hub_say("listening on http://" + o.listen_host + ":" + std::to_string(port) + " with " +
            std::to_string(workers) + " workers, the database " + where(o));
    server.listen_after_bind();
    // The server also stops when listening fails: the stopper is then woken by hand.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    stop_provers(&hub, &provers);
    hub_say("stopped");
    return 0;
}
