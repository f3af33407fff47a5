// The hub as its client reaches it: an address (http:// or https://, perhaps with a path under
// which the hub answers), requests with short timeouts, and what went wrong as words.
#pragma once

#include <string>

struct HubAddress {
    std::string origin; // scheme, host and port
    std::string prefix; // the path before /api/..., without a last slash; often empty
};

// False (with the reason) for an address that is not http:// or https:// and a host.
bool parse_hub_address(const std::string& url, HubAddress* address, std::string* error);

struct HubAnswer {
    bool reached = false; // false: no answer came; *error says why
    int status = 0;
    std::string body;
    std::string retry_after; // a 429's or a 503's
};

HubAnswer hub_get(const HubAddress& hub, const std::string& path, std::string* error);
HubAnswer hub_post(const HubAddress& hub, const std::string& path, const std::string& json,
                   std::string* error);

// The "error" of a JSON answer, or the status when it has none.
std::string answer_error(const HubAnswer& answer);
