/*
 * Maps request paths to files under one folder. open_site resolves that folder once, and site_file
 * relies on the resolved root: it checks the path's parts as text, resolves the whole and compares
 * the result with the root. The content type then comes from the file's ending alone.
 */
#include "site_files.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace {

constexpr struct {
    const char* ending;
    const char* type;
} TYPES[] = {
    {".html", "text/html; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".wasm", "application/wasm"},
    {".json", "application/json"},
    {".webmanifest", "application/manifest+json"},
    {".png", "image/png"},
    {".svg", "image/svg+xml"},
    {".ico", "image/x-icon"},
    {".txt", "text/plain; charset=utf-8"},
    {".std", "text/plain; charset=utf-8"},
    {".keys", "text/plain; charset=utf-8"},
    {".zip", "application/zip"},
};

bool ends_with(const std::string& text, const char* ending) {
    const std::string end = ending;
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Links are followed to their end; a path that does not exist or cannot be resolved comes back
// empty, which both callers take as a refusal.
std::string real_path(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? resolved : "";
}

bool is_file(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Every part of the path a plain name: no "." or "..", no backslash, no NUL.
bool plain_path(const std::string& path) {
    if (path.empty() || path[0] != '/') return false;
    size_t start = 1;
    // For "/a/../b" the parts are "a", ".." and "b", and the second refuses it. Empty parts pass,
    // so a trailing slash can still ask for a folder's index.html.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        // The length 2 keeps the NUL in the set of characters; without it the string would end at
        // the backslash.
        if (part == "." || part == ".." ||
            part.find_first_of(std::string("\\\0", 2)) != std::string::npos)
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace

bool open_site(const std::string& dir, std::string* root, std::string* error) {
    *root = real_path(dir);
    if (root->empty() || !is_file(*root + "/index.html")) {
        *error = "--site " + dir + " holds no index.html (scripts/build-web writes one)";
        return false;
    }
    return true;
}

bool site_file(const std::string& root, const std::string& path, std::string* file) {
    if (!plain_path(path)) return false;
    std::string wanted = root + path;
    if (wanted.back() == '/') wanted += "index.html";
    // The comparison below includes the slash after the root, so that /srv/site2/x does not count
    // as inside /srv/site.
    const std::string found = real_path(wanted);
    // A link inside the site that leads out of it is no file of the site.
    if (found.empty() || found.rfind(root + "/", 0) != 0 || !is_file(found)) return false;
    *file = found;
    return true;
}

const char* site_content_type(const std::string& file) {
    for (const auto& t : TYPES)
        if (ends_with(file, t.ending)) return t.type;
    return "application/octet-stream";
}
