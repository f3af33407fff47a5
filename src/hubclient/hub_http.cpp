/*
 * Splits a hub's URL into the origin a connection needs and the prefix put before each request
 * path, then sends GETs and JSON POSTs with it. Each request builds its own client, so no
 * connection or state is shared between calls. Both kinds of request turn their result into a
 * HubAnswer in one place, and a refusal's body can then be read for its reason.
 */
#include "hub_http.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace {

constexpr time_t CONNECT_SECONDS = 5;
constexpr time_t ANSWER_SECONDS = 20; // a run's answer waits for its replay

httplib::Client client(const HubAddress& hub) {
    httplib::Client c(hub.origin);
    c.set_connection_timeout(CONNECT_SECONDS, 0);
    c.set_read_timeout(ANSWER_SECONDS, 0);
    c.set_write_timeout(ANSWER_SECONDS, 0);
    return c;
}

HubAnswer answer_of(const httplib::Result& result, std::string* error) {
    HubAnswer a;
    // Only a request without a response sets *error; a 404 or 500 still counts as reached, so
    // callers must check status too.
    if (!result) {
        *error = httplib::to_string(result.error());
        return a;
    }
    a.reached = true;
    a.status = result->status;
    a.body = result->body;
    a.retry_after = result->get_header_value("Retry-After");
    return a;
}

} // namespace

bool parse_hub_address(const std::string& url, HubAddress* address, std::string* error) {
    const size_t scheme = url.find("://");
    const std::string kind = scheme == std::string::npos ? "" : url.substr(0, scheme);
    const size_t path = scheme == std::string::npos ? 0 : url.find('/', scheme + 3);
    const std::string host =
        scheme == std::string::npos
            ? ""
            : url.substr(scheme + 3,
                         path == std::string::npos ? std::string::npos : path - scheme - 3);
    if ((kind != "http" && kind != "https") || host.empty()) {
        *error = "a hub's address is http://HOST[:PORT][/PATH] or https://..., not " + url;
        return false;
    }
    address->origin = kind + "://" + host;
    address->prefix = path == std::string::npos ? "" : url.substr(path);
    while (!address->prefix.empty() && address->prefix.back() == '/')
        address->prefix.pop_back();
    return true;
}

HubAnswer hub_get(const HubAddress& hub, const std::string& path, std::string* error) {
    return answer_of(client(hub).Get(hub.prefix + path), error);
}

HubAnswer hub_post(const HubAddress& hub, const std::string& path, const std::string& json,
                   std::string* error) {
    return answer_of(client(hub).Post(hub.prefix + path, json, "application/json"), error);
}

std::string answer_error(const HubAnswer& answer) {
    // With exceptions off, a body that is not JSON parses to a discarded value, which is no
    // object, so the status is used.
    const nlohmann::json body = nlohmann::json::parse(answer.body, nullptr, false);
    if (body.is_object() && body.contains("error") && body["error"].is_string())
        return body["error"].get<std::string>();
    return "status " + std::to_string(answer.status);
}
