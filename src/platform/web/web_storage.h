// The browser's storage for what the page keeps between visits (Skyframe.storage(): the
// localStorage, the session's for a test run), and the page's records panel.
#pragma once

#include <string>

enum StorageRead { STORAGE_READ_NONE, STORAGE_READ_OK, STORAGE_READ_TOO_LARGE };
// The text kept under key, unless there is none or it is larger than max_bytes.
StorageRead web_storage_read(const char* key, std::string* text, int max_bytes);
// Keeps a copy of what is kept under `from` under `to` too; false when the browser refused it.
bool web_storage_copy(const char* from, const char* to);
// Keeps text under key; false when the browser refused it (its quota is full, or storage is
// off), with what stood there before left as it was.
bool web_storage_write(const char* key, const std::string& text);
// The records panel shows the table; error, when not empty, says what could not be kept.
void web_show_records(const std::string& table, const std::string& hash, const std::string& error);
