// The browser's storage (localStorage) for what the page keeps between visits, and the page's
// records panel beside the canvas.
#pragma once

#include <string>

// The text kept under key; false when there is none (or it is larger than max_bytes).
bool web_storage_read(const char* key, std::string* text, int max_bytes);
// Keeps text under key; false when the browser refused it (its quota is full, or storage is
// off), with what stood there before left as it was.
bool web_storage_write(const char* key, const std::string& text);
// The records panel shows the table; error, when not empty, says what could not be kept.
void web_show_records(const std::string& table, const std::string& hash, const std::string& error);
