// The HTTP server around the API: its threads, limits and timeouts, /api/health, CORS, one
// line of the log a request, the errors as JSON, and the site.
#include "api.h"
#include "api_reply.h"
#include "hub_log.h"
#include "platform/echoed_text.h"
#include "platform/whole_file.h"
#include "run/hub_names.h"
#include "site_files.h"

#include <chrono>

using httplib::Request;
using httplib::Response;
using nlohmann::json;

namespace {

// Threads that answer requests: a run's waits for a worker, the others are quick. Each holds a
// connection to the database.
constexpr int ANSWERING_THREADS = 16;
constexpr time_t KEEP_ALIVE_SECONDS = 5;
constexpr size_t KEEP_ALIVE_REQUESTS = 100;
constexpr const char* CORS_MAX_AGE = "600";

// When the request in hand reached the routing; false for one httplib answered before (a body
// too large, a request line it cannot read).
thread_local std::chrono::steady_clock::time_point t_began;
thread_local bool t_routed = false;

// The origins whose pages may call the API: the hub's own (as the request reached it) and those
// of --allow-origin ("*" for any).
bool origin_allowed(const Hub* hub, const Request& req, const std::string& origin) {
    const std::string host = req.get_header_value("Host");
    if (!host.empty() && (origin == "http://" + host || origin == "https://" + host)) return true;
    for (const std::string& allowed : hub->options.allow_origins)
        if (allowed == "*" || allowed == origin) return true;
    return false;
}

httplib::Server::HandlerResponse before_routing(const Hub* hub, const Request& req, Response& res) {
    t_began = std::chrono::steady_clock::now();
    t_routed = true;
    const std::string origin = req.get_header_value("Origin");
    const bool allowed = !origin.empty() && origin_allowed(hub, req, origin);
    if (allowed) {
        res.set_header("Access-Control-Allow-Origin", origin);
        res.set_header("Vary", "Origin");
    }
    if (req.method != "OPTIONS") return httplib::Server::HandlerResponse::Unhandled;
    // A preflight: what a page of an allowed origin may send.
    if (allowed) {
        res.set_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
        res.set_header("Access-Control-Allow-Headers", "Content-Type");
        res.set_header("Access-Control-Max-Age", CORS_MAX_AGE);
    }
    if (allowed)
        res.status = 204;
    else
        reply_error(res, 403, "pages of " + origin + " may not call this hub");
    return httplib::Server::HandlerResponse::Handled;
}

void log_request(const Hub* hub, const Request& req, const Response& res) {
    if (hub->options.log != HUB_LOG_INFO) return;
    char took[32] = "-";
    if (t_routed)
        std::snprintf(
            took, sizeof took, "%.1f ms",
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t_began)
                .count());
    t_routed = false;
    hub_say(req.remote_addr + " " + printable(req.method) + " " + printable(req.path) + " " +
            std::to_string(res.status) + " " + took);
}

// An error httplib answers itself (no route, a body too large, a bad request line) in JSON too.
httplib::Server::HandlerResponse on_error(const Request&, Response& res) {
    if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    const char* what = res.status == 404   ? "no such page"
                       : res.status == 413 ? "the body is larger than the hub takes"
                                           : "the request cannot be read";
    reply_error(res, res.status, what);
    return httplib::Server::HandlerResponse::Handled;
}

void get_health(Hub* hub, Response& res) {
    std::string error;
    Db* db = hub_db(hub, &error);
    DbResult r;
    if (db) r = db_run(db, "SELECT 1");
    const char* kind = db_kind_name(hub->options.db.kind);
    if (!db || !r.ok) {
        reply_json(res, 503, {{"ok", false}, {"db", kind}, {"error", db ? r.error : error}});
        return;
    }
    reply_json(res, 200, {{"ok", true}, {"db", kind}, {"workers", hub->pool.workers.size()}});
}

// The largest file of the site the hub serves: the whole site keeps to 1.5 MB.
constexpr size_t SITE_FILE_MAX_BYTES = (size_t)16 << 20;

void get_site_file(const std::string& root, const Request& req, Response& res) {
    std::string file, bytes, error;
    if (root.empty() || req.path.rfind("/api/", 0) == 0 || !site_file(root, req.path, &file) ||
        read_whole_file(file.c_str(), &bytes, &error, SITE_FILE_MAX_BYTES) != WHOLE_FILE_OK)
        return reply_error(res, 404, "no such page");
    res.set_header("Cache-Control", "no-cache");
    res.set_header(HUB_SITE_HEADER, "1");
    res.set_content(bytes, site_content_type(file));
}

} // namespace

bool set_up_server(httplib::Server* server, Hub* hub, std::string* error) {
    std::string root;
    if (!hub->options.site.empty() && !open_site(hub->options.site, &root, error)) return false;
    const int threads = ANSWERING_THREADS + (int)hub->pool.workers.size();
    server->new_task_queue = [threads] { return new httplib::ThreadPool((size_t)threads); };
    server->set_payload_max_length(STAGE_TEXT_MOST * JSON_ESCAPED_MOST + SMALL_BODY_MOST);
    server->set_read_timeout(hub->options.timeout_seconds, 0);
    server->set_write_timeout(hub->options.timeout_seconds, 0);
    server->set_keep_alive_timeout(KEEP_ALIVE_SECONDS);
    server->set_keep_alive_max_count(KEEP_ALIVE_REQUESTS);
    server->set_default_headers({{"X-Content-Type-Options", "nosniff"}});
    // The address may be bound again at once after a restart, but not shared with a second
    // server (httplib's default would let another process take the same port beside it).
    server->set_socket_options([](socket_t sock) {
        const int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    server->set_pre_routing_handler(
        [hub](const Request& req, Response& res) { return before_routing(hub, req, res); });
    server->set_logger(
        [hub](const Request& req, const Response& res) { log_request(hub, req, res); });
    server->set_error_handler(httplib::Server::HandlerWithResponse(on_error));
    server->set_exception_handler([](const Request&, Response& res, std::exception_ptr) {
        reply_error(res, 500, "the hub failed on this request");
    });
    server->Get("/api/health", [hub](const Request&, Response& res) { get_health(hub, res); });
    add_run_routes(server, hub);
    add_stage_routes(server, hub);
    server->Get(".*", [root](const Request& req, Response& res) { get_site_file(root, req, res); });
    return true;
}
