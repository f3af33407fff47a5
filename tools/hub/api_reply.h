// How the API reads a request and answers: JSON objects in and out, every string of it
// escaped by the JSON writer, errors as {"error": "one line"}.
#pragma once

#include "rate_limit.h"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <string>

void reply_json(httplib::Response& res, int status, const nlohmann::json& body);
void reply_error(httplib::Response& res, int status, const std::string& message);
// Plain text (a key script, a stage file), never read by a browser as anything else.
void reply_text(httplib::Response& res, const std::string& text);

// The body as a JSON object of at most `most` bytes; false when it is none, answered 413 (too
// large) or 400.
bool read_body(const httplib::Request& req, httplib::Response& res, size_t most,
               nlohmann::json* body);

// A string field: false (answered 400) when it is missing and required, or not a string.
bool text_field(const nlohmann::json& body, const char* name, bool required, std::string* value,
                httplib::Response& res);

// False (answered 429 with Retry-After) when `who` has used up its requests.
bool within_rate(RateLimiter* limiter, const std::string& who, httplib::Response& res);

// A key: 32 hex digits (either case), as lower case; false (answered 400) when it is none.
bool player_key(const nlohmann::json& body, httplib::Response& res, std::string* key);

// The database of the request's thread is not there: 503.
void reply_no_database(httplib::Response& res, const std::string& error);
