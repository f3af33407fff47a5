// POST /api/runs, GET /api/boards/STAGE, GET /api/runs/ID/replay, POST /api/sessions.
#include "api.h"
#include "api_reply.h"
#include "hub_ids.h"
#include "hub_stage.h"
#include "hub_time.h"
#include "names.h"
#include "play.h"
#include "records/records.h"
#include "run/tick_clock.h"
#include "store.h"

#include <csignal>

using httplib::Request;
using httplib::Response;
using nlohmann::json;

namespace {

constexpr int BOARD_DEFAULT = 10;
constexpr int BOARD_MOST = 100;
// Counted in random bytes; the id's text has two hex digits for each, so 16 here and 32 for a
// session.
constexpr size_t RUN_ID_BYTES = 8;
constexpr size_t SESSION_ID_BYTES = 16;
// A run's write is tried again this often when the database was busy with another writer.
constexpr int WRITE_TRIES = 3;

bool valid_speed(int64_t speed) {
    // 50, 60 and so on up to 100 pass; 55 is in range but leaves a remainder of 5.
    return speed >= SPEED_LOWEST && speed <= SPEED_FULL && speed % SPEED_STEP == 0;
}

const char* const SPEED_RULE = "\"speed\" is 50 to 100 in steps of 10";

// The body's speed, 100 when it names none; false when answered.
bool speed_field(const json& body, Response& res, int* speed) {
    *speed = SPEED_FULL;
    const auto it = body.find("speed");
    if (it == body.end() || it->is_null()) return true;
    // A value of the wrong type is answered 400, a whole number that is no allowed speed 422.
    if (!it->is_number_integer()) {
        reply_error(res, 400, SPEED_RULE);
        return false;
    }
    // Checked at 64 bits before it is narrowed to int: 4294967396 would otherwise wrap to 100 and
    // pass.
    if (!valid_speed(it->get<int64_t>())) {
        reply_error(res, 422, SPEED_RULE);
        return false;
    }
    *speed = it->get<int>();
    return true;
}

std::string run_time_text(const StageRef& ref, int64_t ticks) {
    return ref.kind == STAGE_GAME ? game_time_text((uint32_t)ticks)
                                  : stage_time_text((uint32_t)ticks);
}

// The stage a run, a session or a board names, and for a hub stage its text; false when
// answered: 422 (404 for a board) when there is no such stage, or it is not proven yet.
bool known_stage(Db* db, const std::string& name, int missing_status, StageRef* ref,
                 std::string* text, Response& res) {
    // The caller chooses the status because a board names its stage in the path (404), a run or a
    // session in the body (422).
    if (!parse_stage_ref(name, ref)) {
        reply_error(res, missing_status, "no such stage: " + json(name).dump());
        return false;
    }
    // Only hub stages live in the database. For the others the text stays as the caller passed it,
    // which is empty.
    if (ref->kind != STAGE_HUB) return true;
    StageRow row;
    bool found = false;
    std::string error;
    // The text is looked up only once the row is found, and into the same flag, so a row without
    // its text also counts as no such stage.
    if (!find_stage(db, ref->id, &row, &found, &error) ||
        (found && !find_stage_text(db, ref->id, text, &found, &error))) {
        reply_no_database(res, error);
        return false;
    }
    if (!found) {
        reply_error(res, missing_status, "no such stage: " + name);
        return false;
    }
    if (row.status != "proven") {
        reply_error(res, missing_status == 404 ? 404 : 422,
                    "the stage is not proven (it is " + row.status + ")");
        return false;
    }
    return true;
}

// The run played again by a worker; false when answered.
bool replay_on_worker(Hub* hub, const RunCheck& check, RunMeasure* m, Response& res) {
    const json request = run_request(check, hub->run_limits);
    json answer;
    // A worker or a job killed from outside is not the run's fault: once more, on another.
    for (int tries = 0; tries < 2; ++tries) {
        // Waits up to WORKER_WAIT_MS for a free worker. When none comes there is no second try,
        // and the request falls through to the 503 below.
        const JobEnd end = pool_run(&hub->pool, request, &answer, WORKER_WAIT_MS);
        if (end == JOB_NO_WORKER) break;
        // A second loss ends the loop and is answered 503 as well, so the player can send the same
        // run again.
        if (end == JOB_LOST || answer_signal(answer) == SIGKILL) continue;
        const int signal = answer_signal(answer);
        // SIGXCPU is how the system ends a process that has used up its processor time, so this
        // signal gets a message of its own with the limit.
        if (signal == SIGXCPU) {
            reply_error(res, 422,
                        "too long: the replay took more than " +
                            std::to_string(hub->run_limits.cpu_seconds) + " s of processor time");
            return false;
        }
        if (signal) {
            reply_error(res, 422, "the replay's process ended on signal " + std::to_string(signal));
            return false;
        }
        *m = run_answer(answer);
        // The replay ran to its end; whether the run counts is the worker's verdict, passed on
        // with its reason.
        if (m->accepted) return true;
        reply_error(res, 422, m->reason);
        return false;
    }
    res.set_header("Retry-After", "1");
    reply_error(res, 503, "every worker of the hub is busy: try again");
    return false;
}

// What post_run carries from the checked body to the database. The key itself is not kept, only
// its hash; session is empty when the body names none, and stage_text is filled for hub stages
// only.
struct RunPost {
    StageRef stage;
    std::string stage_text, keys, player, key_hash, session;
    int speed = SPEED_FULL;
};

// The body's fields, each checked; false when answered.
bool read_run(Hub* hub, const Request& req, Response& res, RunPost* run) {
    json body;
    std::string key, stage;
    if (!read_body(req, res, KEYS_MOST * JSON_ESCAPED_MOST, &body) ||
        !text_field(body, "stage", true, &stage, res) ||
        !text_field(body, "keys", true, &run->keys, res) ||
        !text_field(body, "player", true, &run->player, res) || !player_key(body, res, &key) ||
        !text_field(body, "session", false, &run->session, res) ||
        !speed_field(body, res, &run->speed))
        return false;
    if (run->keys.size() > KEYS_MOST) {
        reply_error(res, 413,
                    "the key script has " + std::to_string(run->keys.size()) +
                        " bytes, more than the " + std::to_string(KEYS_MOST) + " it may");
        return false;
    }
    std::string why;
    if (!check_name(run->player, PLAYER_NAME_MOST, &why)) {
        reply_error(res, 422, "\"player\": " + why);
        return false;
    }
    run->key_hash = sha256_hex(key);
    // Taken only after the fields have passed, so a malformed body costs the key nothing, and
    // before the database is touched.
    if (!within_rate(&hub->runs_by_key, run->key_hash, res)) return false;
    std::string error;
    Db* db = hub_db(hub, &error);
    if (!db) {
        reply_no_database(res, error);
        return false;
    }
    return known_stage(db, stage, 422, &run->stage, &run->stage_text, res);
}

// The run's session, when it names one: this key's, for this stage, not used yet; false when
// answered.
bool check_session(Db* db, const RunPost& run, SessionRow* session, Response& res) {
    // An early look that spares a worker the replay of a run bound to be refused. It does not mark
    // the session as used: another request may still take it during the replay, so store_run
    // checks again as it writes.
    bool found = false;
    std::string error;
    if (!find_session(db, run.session, session, &found, &error)) {
        reply_no_database(res, error);
        return false;
    }
    std::string why;
    if (!found)
        why = "no such session";
    else if (session->key_hash != run.key_hash || session->stage != stage_ref_name(run.stage))
        why = "the session is another key's or another stage's";
    else if (session->used)
        why = "the session has been used by a run already";
    if (!why.empty()) reply_error(res, 422, why);
    return why.empty();
}

// Whether a run that arrived now took at least its ticks at its speed since its session
// began; false when answered (too early: refused).
bool paced_in_time(const RunPost& run, const SessionRow& session, uint64_t ticks, int64_t now,
                   Response& res) {
    // Slower play stretches every tick: 600 ticks at speed 50 need 600 * 100 / 50 = 1200 times
    // TICK_MS. Multiplying first, in 64 bits, keeps the rounding to the one division at the end.
    const int64_t needed = (int64_t)ticks * TICK_MS * SPEED_FULL / run.speed;
    if (now - session.created_ms >= needed) return true;
    reply_error(res, 422,
                "too early for its session: " + std::to_string(ticks) + " ticks at " +
                    std::to_string(run.speed) + " % take " + std::to_string(needed / 1000) +
                    " s, the session began " + std::to_string((now - session.created_ms) / 1000) +
                    " s ago");
    return false;
}

// The run written, with its player's name and its session used; false when answered.
bool store_run(Db* db, const RunPost& run, const std::string& id, uint64_t ticks, int64_t now,
               bool paced, Response& res) {
    // Every try starts with empty strings, so a message from an earlier try cannot be taken for
    // this one's.
    for (int tries = 0; tries < WRITE_TRIES; ++tries) {
        std::string error, refusal, holder;
        // Name, session and run belong in one transaction: a refused run must not leave its
        // session used up or a name claimed.
        const bool ok = in_transaction(db, &error, [&] {
            NameClaim claim = NAME_OURS;
            bool unused = true;
            if (!claim_name(db, run.key_hash, run.player, now, &claim, &holder, &error))
                return false;
            if (claim == NAME_TAKEN) {
                refusal = "the name " + json(run.player).dump() +
                          " is taken: another key plays as " + json(holder).dump();
                return false;
            }
            if (!run.session.empty() && !use_session(db, run.session, &unused, &error))
                return false;
            // The query itself worked but the session was no longer free: another run took it
            // after check_session had looked.
            if (!unused) {
                refusal = "the session has been used by a run already";
                return false;
            }
            return add_run(db, id, stage_ref_name(run.stage), run.speed, run.key_hash,
                           (int64_t)ticks, now, paced, run.keys, &error);
        });
        if (ok) return true;
        // A refusal is final and would come out the same again, so only failures of the database
        // reach the next try.
        if (!refusal.empty()) {
            reply_error(res, 422, refusal);
            return false;
        }
        // Earlier failures stay silent; only the last try answers.
        if (tries + 1 == WRITE_TRIES) reply_no_database(res, error);
    }
    return false;
}

// The steps go from cheap to costly: the address's rate, the body and its stage, the session, and
// only then a replay on a worker. Nothing is written before the replay has been accepted.
void post_run(Hub* hub, const Request& req, Response& res) {
    if (!within_rate(&hub->runs_by_address, req.remote_addr, res)) return;
    RunPost run;
    if (!read_run(hub, req, res, &run)) return;
    std::string error;
    Db* db = hub_db(hub, &error);
    SessionRow session;
    if (!db) return reply_no_database(res, error);
    if (!run.session.empty() && !check_session(db, run, &session, res)) return;
    RunMeasure m;
    if (!replay_on_worker(hub, {run.stage, run.stage_text, run.keys}, &m, res)) return;
    const int64_t now = now_ms();
    // The ticks are those the replay measured; the body has no field for them, so a player cannot
    // claim a time. A run without a session skips this test and is stored as not paced.
    if (!run.session.empty() && !paced_in_time(run, session, m.ticks, now, res)) return;
    const std::string id = random_hex(RUN_ID_BYTES);
    if (!store_run(db, run, id, m.ticks, now, !run.session.empty(), res)) return;
    int64_t rank = 0;
    // The run is already stored here, so a failure now answers 503 although the run stands.
    if (!run_rank(db, stage_ref_name(run.stage), run.speed, run.key_hash, (int64_t)m.ticks, now, id,
                  &rank, &error))
        return reply_no_database(res, error);
    reply_json(res, 200,
               {{"id", id},
                {"ticks", m.ticks},
                {"time", run_time_text(run.stage, (int64_t)m.ticks)},
                {"rank", rank},
                {"paced", !run.session.empty()}});
}

// A whole number parameter between low and high, `fallback` when absent; false when answered.
bool number_param(const Request& req, const char* name, int fallback, int low, int high, int* value,
                  Response& res) {
    *value = fallback;
    // A fallback is not checked against low and high.
    if (!req.has_param(name)) return true;
    const std::string text = req.get_param_value(name);
    int64_t n = 0;
    // At most nine digits, so the largest value is 999999999: std::stoll cannot throw and the
    // result fits an int. Signs, spaces and an empty value are refused, while leading zeros pass.
    bool digits = !text.empty() && text.size() <= 9;
    for (char c : text)
        digits = digits && c >= '0' && c <= '9';
    if (digits) n = std::stoll(text);
    if (!digits || n < low || n > high) {
        reply_error(res, 400,
                    std::string(name) + " is " + std::to_string(low) + " to " +
                        std::to_string(high));
        return false;
    }
    *value = (int)n;
    return true;
}

void get_board(Hub* hub, const Request& req, Response& res) {
    int limit = 0, speed = 0;
    if (!number_param(req, "limit", BOARD_DEFAULT, 1, BOARD_MOST, &limit, res) ||
        !number_param(req, "speed", SPEED_FULL, SPEED_LOWEST, SPEED_FULL, &speed, res))
        return;
    // number_param tested only the range, so a speed such as 55 gets this far and is refused for
    // its step.
    if (!valid_speed(speed)) return reply_error(res, 400, SPEED_RULE);
    std::string error, text;
    Db* db = hub_db(hub, &error);
    if (!db) return reply_no_database(res, error);
    StageRef ref;
    // The text is fetched for a hub stage too, though a board needs only the check.
    if (!known_stage(db, req.matches[1], 404, &ref, &text, res)) return;
    std::vector<RunRow> rows;
    if (!board_runs(db, stage_ref_name(ref), speed, limit, &rows, &error))
        return reply_no_database(res, error);
    json runs = json::array();
    for (const RunRow& r : rows)
        runs.push_back({{"id", r.id},
                        {"player", r.player},
                        {"ticks", r.ticks},
                        {"time", run_time_text(ref, r.ticks)},
                        {"date", utc_time_text(r.created_ms)},
                        {"paced", r.paced}});
    reply_json(res, 200, {{"stage", stage_ref_name(ref)}, {"speed", speed}, {"runs", runs}});
}

void get_replay(Hub* hub, const Request& req, Response& res) {
    const std::string id = req.matches[1];
    // A malformed id cannot name a run, so it is answered like an unknown one, without asking the
    // database.
    if (!is_hex_id(id, RUN_ID_BYTES * 2)) return reply_error(res, 404, "no such run");
    std::string error, keys;
    bool found = false;
    Db* db = hub_db(hub, &error);
    // Without a database the lookup is skipped; either way error holds the reason to log.
    if (!db || !find_run_keys(db, id, &keys, &found, &error)) return reply_no_database(res, error);
    if (!found) return reply_error(res, 404, "no such run");
    reply_text(res, keys);
}

// Starts the clock that paced_in_time reads later. The session is tied to the hash of the key and
// to the stage, and check_session compares both when a run names it.
void post_session(Hub* hub, const Request& req, Response& res) {
    if (!within_rate(&hub->sessions_by_address, req.remote_addr, res)) return;
    json body;
    std::string stage, key, error, text;
    if (!read_body(req, res, SMALL_BODY_MOST, &body) ||
        !text_field(body, "stage", true, &stage, res) || !player_key(body, res, &key))
        return;
    Db* db = hub_db(hub, &error);
    if (!db) return reply_no_database(res, error);
    StageRef ref;
    if (!known_stage(db, stage, 422, &ref, &text, res)) return;
    const std::string id = random_hex(SESSION_ID_BYTES);
    // The start is the hub's own time, not one sent by the client.
    if (!add_session(db, id, stage_ref_name(ref), sha256_hex(key), now_ms(), &error))
        return reply_no_database(res, error);
    reply_json(res, 200, {{"session", id}});
}

} // namespace

// The handlers keep the bare pointer, so the hub must outlive the server. Each [^/]+ group takes
// exactly one path segment, which the handler reads as matches[1].
void add_run_routes(httplib::Server* server, Hub* hub) {
    server->Post("/api/runs",
                 [hub](const Request& req, Response& res) { post_run(hub, req, res); });
    server->Get(R"(/api/boards/([^/]+))",
                [hub](const Request& req, Response& res) { get_board(hub, req, res); });
    server->Get(R"(/api/runs/([^/]+)/replay)",
                [hub](const Request& req, Response& res) { get_replay(hub, req, res); });
    server->Post("/api/sessions",
                 [hub](const Request& req, Response& res) { post_session(hub, req, res); });
}
