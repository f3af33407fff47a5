// What the module hands the page's scripts as JSON: its own words and figures, none with a quote,
// a backslash or a control character in it.
#pragma once

#include <string>

inline std::string json_text(const std::string& text) {
    return "\"" + text + "\"";
}
