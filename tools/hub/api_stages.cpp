// POST /api/stages, GET /api/stages, GET /api/stages/ID, GET /api/stages/ID/text.
#include "api.h"
#include "api_reply.h"
#include "hub_ids.h"
#include "hub_stage.h"
#include "hub_time.h"
#include "names.h"
#include "prover.h"
#include "store.h"

using httplib::Request;
using httplib::Response;
using nlohmann::json;

namespace {

// The index of a word here is cast straight to StageSort in list_stage_page, so the order must
// stay that of the enum; a new sort needs its place in both.
constexpr const char* SORTS[] = {"new", "cleared", "tight"};
// Six digits, the longest text list_stage_page lets through to std::stoi; a limit of seven digits
// would need that length check raised too.
constexpr int MOST_PAGE = 100000;

json medals_json(const StageRow& s) {
    // A stage not proven yet gets JSON null in place of the object, so the key "medals" is still
    // there for the reader.
    if (s.status != "proven") return nullptr;
    return {{"gold", s.medals.gold},
            {"silver", s.medals.silver},
            {"bronze", s.medals.bronze},
            {"solver", s.medals.solver}};
}

// What a list shows of a stage; its page adds the reason and the proof.
json stage_summary(const StageRow& s) {
    // Both the list and the stage's own page build on these keys. Values that do not apply go out
    // as null instead of being left out: time_limit until the status is "proven", tightest_ms
    // while it is 0.
    return {{"id", s.id},
            {"name", s.name},
            {"author", s.author},
            {"status", s.status},
            {"time_limit", s.status == "proven" ? json(s.time_limit) : json(nullptr)},
            {"medals", medals_json(s)},
            {"tightest_ms", s.tightest_ms ? json(s.tightest_ms) : json(nullptr)},
            {"clears", s.clears},
            {"created", utc_time_text(s.created_ms)}};
}

// A post after its checks. The player's key itself is not kept here: read_stage holds it in a
// local and passes on only its SHA-256.
struct StagePost {
    std::string text, name, author, key_hash;
};

// Fills the stage from the body, or returns false with the answer already in res; post_stage then
// returns without replying, so a new check here must write its own error first.
bool read_stage(Hub* hub, const Request& req, Response& res, StagePost* stage) {
    json body;
    std::string key, why;
    if (!read_body(req, res, STAGE_TEXT_MOST * JSON_ESCAPED_MOST, &body) ||
        !text_field(body, "text", true, &stage->text, res) ||
        !text_field(body, "name", true, &stage->name, res) ||
        !text_field(body, "author", true, &stage->author, res) || !player_key(body, res, &key))
        return false;
    if (stage->text.size() > STAGE_TEXT_MOST) {
        reply_error(res, 413,
                    "the stage has " + std::to_string(stage->text.size()) +
                        " bytes, more than the " + std::to_string(STAGE_TEXT_MOST) + " it may");
        return false;
    }
    if (stage->text.empty()) {
        reply_error(res, 422, "the stage's text is empty");
        return false;
    }
    if (!check_name(stage->name, STAGE_NAME_MOST, &why)) {
        reply_error(res, 422, "\"name\": " + why);
        return false;
    }
    if (!check_name(stage->author, PLAYER_NAME_MOST, &why)) {
        reply_error(res, 422, "\"author\": " + why);
        return false;
    }
    // The key's rate is asked last, so a post refused by a check above does not reach it. The hash
    // serves both as the key of that limit and as the owner of the name in post_stage.
    stage->key_hash = sha256_hex(key);
    return within_rate(&hub->stages_by_key, stage->key_hash, res);
}

void post_stage(Hub* hub, const Request& req, Response& res) {
    // The address is limited before the body is parsed, the key only once the body has given it.
    if (!within_rate(&hub->stages_by_address, req.remote_addr, res)) return;
    StagePost stage;
    if (!read_stage(hub, req, res, &stage)) return;
    std::string error;
    Db* db = hub_db(hub, &error);
    if (!db) return reply_no_database(res, error);
    // The id comes from the text alone: the same text posted under another name or author gives
    // the same id, and add_stage tells through added whether the stage is new.
    const std::string id = sha256_hex(stage.text).substr(0, HUB_STAGE_ID_DIGITS);
    // The transaction's function returns false both for a taken name and for a database failure. A
    // refusal that is not empty marks the first, so it is looked at before ok: 422 for the one,
    // the database's error for the other.
    std::string holder, status, refusal;
    bool added = false;
    // The claim on the author's name and the stage go into one transaction, so that a stage that
    // cannot be added does not leave a name claimed for it.
    const bool ok = in_transaction(db, &error, [&] {
        NameClaim claim = NAME_OURS;
        if (!claim_name(db, stage.key_hash, stage.author, now_ms(), &claim, &holder, &error))
            return false;
        if (claim == NAME_TAKEN) {
            // Dumping the names as JSON puts them in quotes and escapes any quote or control
            // character in them.
            refusal = "the name " + json(stage.author).dump() + " is taken: another key plays as " +
                      json(holder).dump();
            return false;
        }
        return add_stage(db, id, stage.text, stage.name, stage.key_hash, now_ms(), &added, &status,
                         &error);
    });
    if (!refusal.empty()) return reply_error(res, 422, refusal);
    if (!ok) return reply_no_database(res, error);
    // Only after the transaction has succeeded, so that a woken prover can find the stage; a text
    // already known brings no new work.
    if (added) wake_provers(hub);
    reply_json(res, 202, {{"id", id}, {"status", status}});
}

void list_stage_page(Hub* hub, const Request& req, Response& res) {
    StageSort sort = SORT_NEW;
    if (req.has_param("sort")) {
        const std::string asked = req.get_param_value("sort");
        // A linear search whose end means "not found": "tight" stops at 2 and becomes
        // (StageSort)2, while an unknown word runs to 3, the size of SORTS, and gets a 400.
        int i = 0;
        while (i < (int)std::size(SORTS) && asked != SORTS[i])
            ++i;
        if (i == (int)std::size(SORTS))
            return reply_error(res, 400, "sort is new, cleared or tight");
        sort = (StageSort)i;
    }
    int page = 1;
    if (req.has_param("page")) {
        const std::string text = req.get_param_value("page");
        // At most six characters, all digits, so std::stoi can neither throw nor overflow.
        // Anything else becomes page 0, which the range check refuses: "12a" and "" give 0, "007"
        // gives 7.
        bool digits = !text.empty() && text.size() <= 6;
        for (char c : text)
            digits = digits && c >= '0' && c <= '9';
        page = digits ? std::stoi(text) : 0;
        if (page < 1 || page > MOST_PAGE)
            return reply_error(res, 400, "page is 1 to " + std::to_string(MOST_PAGE));
    }
    std::string error;
    std::vector<StageRow> rows;
    Db* db = hub_db(hub, &error);
    if (!db || !list_stages(db, sort, page, &rows, &error)) return reply_no_database(res, error);
    json stages = json::array();
    for (const StageRow& s : rows)
        stages.push_back(stage_summary(s));
    reply_json(res, 200, {{"stages", stages}, {"page", page}});
}

// The stage the path names; false when answered 404 (or 503).
bool path_stage(Hub* hub, const Request& req, Response& res, Db** db, std::string* id) {
    *id = req.matches[1];
    // The route's pattern takes any segment without a slash, so the form of the id is checked
    // here, before a connection is asked for.
    if (!is_hex_id(*id, HUB_STAGE_ID_DIGITS)) {
        reply_error(res, 404, "no such stage");
        return false;
    }
    std::string error;
    *db = hub_db(hub, &error);
    if (!*db) reply_no_database(res, error);
    return *db != nullptr;
}

void get_stage(Hub* hub, const Request& req, Response& res) {
    Db* db = nullptr;
    std::string id, error;
    if (!path_stage(hub, req, res, &db, &id)) return;
    StageRow row;
    bool found = false;
    // Two different outcomes: a false return is a failed query, while found stays false when the
    // query worked and no stage has this id.
    if (!find_stage(db, id, &row, &found, &error)) return reply_no_database(res, error);
    if (!found) return reply_error(res, 404, "no such stage");
    json page = stage_summary(row);
    page["reason"] = row.reason;
    page["proof"] = row.status == "proven" ? json(row.proof) : json(nullptr);
    reply_json(res, 200, page);
}

void get_stage_text(Hub* hub, const Request& req, Response& res) {
    Db* db = nullptr;
    std::string id, error, text;
    bool found = false;
    if (!path_stage(hub, req, res, &db, &id)) return;
    if (!find_stage_text(db, id, &text, &found, &error)) return reply_no_database(res, error);
    if (!found) return reply_error(res, 404, "no such stage");
    reply_text(res, text);
}

} // namespace

// In these patterns an id cannot contain a slash, so "/api/stages/ID/text" does not fall to the
// route of the stage's page. httplib takes the first GET pattern that matches, which is why
// set_up_server calls this before it adds its catch-all ".*".
void add_stage_routes(httplib::Server* server, Hub* hub) {
    server->Post("/api/stages",
                 [hub](const Request& req, Response& res) { post_stage(hub, req, res); });
    server->Get("/api/stages",
                [hub](const Request& req, Response& res) { list_stage_page(hub, req, res); });
    server->Get(R"(/api/stages/([^/]+))",
                [hub](const Request& req, Response& res) { get_stage(hub, req, res); });
    server->Get(R"(/api/stages/([^/]+)/text)",
                [hub](const Request& req, Response& res) { get_stage_text(hub, req, res); });
}
