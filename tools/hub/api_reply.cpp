/*
 * Turns request bodies into checked values and results into HTTP answers. The checking functions
 * share one convention: on false they have already written the error into the response, so the
 * caller must return without answering again. Errors and JSON answers all go out through
 * reply_json.
 */
#include "api_reply.h"

#include "hub_log.h"
#include "hub_stage.h"
#include "hub_time.h"

#include <cctype>

using nlohmann::json;

void reply_json(httplib::Response& res, int status, const json& body) {
    res.status = status;
    // With the replace handler, bytes that are not valid UTF-8 become replacement characters; by
    // default dump would throw on them.
    res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

void reply_error(httplib::Response& res, int status, const std::string& message) {
    reply_json(res, status, {{"error", message}});
}

void reply_text(httplib::Response& res, const std::string& text) {
    res.status = 200;
    res.set_content(text, "text/plain; charset=utf-8");
}

bool read_body(const httplib::Request& req, httplib::Response& res, size_t most, json* body) {
    if (req.body.size() > most) {
        reply_error(res, 413,
                    "the body has " + std::to_string(req.body.size()) + " bytes, more than the " +
                        std::to_string(most) + " it may");
        return false;
    }
    *body = json::parse(req.body, nullptr, false);
    // Parsing without exceptions yields a discarded value for malformed text. That is no object
    // either, so one test covers both cases.
    if (!body->is_object()) {
        reply_error(res, 400, "the body is no JSON object");
        return false;
    }
    return true;
}

bool text_field(const json& body, const char* name, bool required, std::string* value,
                httplib::Response& res) {
    const auto it = body.find(name);
    if (it == body.end() || it->is_null()) {
        if (required) reply_error(res, 400, std::string("\"") + name + "\" is missing");
        // An optional field that is absent or null counts as success and leaves the value
        // untouched.
        return !required;
    }
    if (!it->is_string()) {
        reply_error(res, 400, std::string("\"") + name + "\" is no string");
        return false;
    }
    *value = it->get<std::string>();
    return true;
}

bool within_rate(RateLimiter* limiter, const std::string& who, httplib::Response& res) {
    const int wait = rate_take(limiter, who, now_ms());
    if (!wait) return true;
    res.set_header("Retry-After", std::to_string(wait));
    reply_error(res, 429, "too many requests: try again in " + std::to_string(wait) + " s");
    return false;
}

bool player_key(const json& body, httplib::Response& res, std::string* key) {
    if (!text_field(body, "key", true, key, res)) return false;
    // Both spellings of a key must give the same hash later.
    for (char& c : *key)
        c = (char)std::tolower((unsigned char)c);
    if (is_hex_id(*key, HUB_KEY_DIGITS)) return true;
    reply_error(res, 400, "\"key\" is 32 hex digits, the player's own random key");
    return false;
}

void reply_no_database(httplib::Response& res, const std::string& error) {
    // The details go to the log only; the client gets a general message.
    hub_say("the database: " + error);
    reply_error(res, 503, "the hub's database is not answering");
}
