// The browser build a hub serves with --site: the files of its folder as they are, a folder's
// index.html for the folder, and never a file outside it (no "..", no link out of it).
#pragma once

#include <cstddef>
#include <string>

// The largest file of a site a hub serves: the module and its data are a few MB.
constexpr size_t SITE_FILE_MAX_BYTES = (size_t)64 << 20;

// The folder as an absolute path with no links in it; false with the reason when it holds no
// index.html.
bool open_site(const std::string& dir, std::string* root, std::string* error);

// The file a request's path (already percent-decoded) names inside the site; false when it names
// none.
bool site_file(const std::string& root, const std::string& path, std::string* file);

// The Content-Type the browser needs for the file (application/wasm for the module, so that it
// compiles as it streams).
const char* site_content_type(const std::string& file);
