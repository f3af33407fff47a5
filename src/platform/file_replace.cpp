#include "platform/file_replace.h"

#include "platform/echoed_text.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The kernel's own limit on links followed while resolving one path.
constexpr int MAX_LINKS = 40;

// "/a/b/" for "/a/b/c", "" for "c".
std::string folder_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// shown: the file as printable() shows it.
std::string failure(const std::string& shown, const std::string& why) {
    return "cannot write " + shown + ": " + why;
}

// The end of the chain of links starting at path; false with the reason in *why.
bool follow_links(const std::string& path, std::string* target, std::string* why) {
    std::string at = path;
    for (int hops = 0; hops <= MAX_LINKS; ++hops) {
        char link[PATH_MAX];
        const ssize_t length = readlink(at.c_str(), link, sizeof link);
        if (length < 0) {
            // Not a link (EINVAL) or nothing there yet (ENOENT): this is the file to write.
            if (errno == EINVAL || errno == ENOENT) {
                *target = at;
                return true;
            }
            *why = std::strerror(errno);
            return false;
        }
        if ((size_t)length == sizeof link) {
            *why = std::strerror(ENAMETOOLONG);
            return false;
        }
        const std::string next(link, (size_t)length);
        at = next[0] == '/' ? next : folder_of(at) + next;
    }
    *why = std::strerror(ELOOP);
    return false;
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written == 0) errno = EIO;
        if (written <= 0) return false;
        bytes.remove_prefix((size_t)written);
    }
    return true;
}

mode_t masked(mode_t mode) {
    const mode_t mask = umask(0);
    umask(mask);
    return mode & ~mask;
}

// The rename is only lasting once the folder that names the file is on disk too. A system
// that cannot sync a folder still has the file in place, so a failure here is not reported.
void sync_folder(const std::string& folder) {
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

} // namespace

bool begin_replacement(const std::string& path, mode_t mode, FileReplacement* r,
                       std::string* error) {
    std::string why;
    if (!follow_links(path, &r->target, &why)) {
        *error = failure(printable(path), why);
        return false;
    }
    r->shown = printable(r->target) +
               (r->target == path ? "" : " (the target of " + printable(path) + ")");

    struct stat old;
    r->mode = masked(mode);
    if (lstat(r->target.c_str(), &old) == 0) {
        if (!S_ISREG(old.st_mode)) {
            *error = failure(r->shown, "not a regular file; it is left as it is");
            return false;
        }
        r->mode = old.st_mode & 07777;
    }

    // A name of our own beside the file: mkstemp makes it with mode 0600 and fails rather than
    // open anything already there, a link included.
    const std::string folder = folder_of(r->target);
    r->temporary = folder + "." + r->target.substr(folder.size()) + ".XXXXXX";
    r->fd = mkostemp(r->temporary.data(), O_CLOEXEC);
    if (r->fd < 0) {
        *error = failure(r->shown, std::string("cannot make a new file in ") +
                                       printable(folder.empty() ? "./" : folder) + ": " +
                                       std::strerror(errno));
        return false;
    }
    return true;
}

bool finish_replacement(FileReplacement* r, std::string* error) {
    bool ok = fsync(r->fd) == 0 && fchmod(r->fd, r->mode) == 0;
    int cause = errno;
    if (close(r->fd) != 0 && ok) {
        ok = false;
        cause = errno;
    }
    r->fd = -1;
    if (ok && rename(r->temporary.c_str(), r->target.c_str()) != 0) {
        ok = false;
        cause = errno;
    }
    if (!ok) {
        unlink(r->temporary.c_str());
        *error = failure(r->shown, std::strerror(cause));
        return false;
    }
    sync_folder(folder_of(r->target));
    return true;
}

bool write_to_replacement(FileReplacement* r, std::string_view bytes, std::string* error) {
    if (write_all(r->fd, bytes)) return true;
    *error = failure(r->shown, std::strerror(errno));
    abandon_replacement(r);
    return false;
}

void abandon_replacement(FileReplacement* r) {
    if (r->fd >= 0) close(r->fd);
    r->fd = -1;
    unlink(r->temporary.c_str());
}

bool replace_file(const std::string& path, std::string_view bytes, mode_t mode,
                  std::string* error) {
    FileReplacement r;
    return begin_replacement(path, mode, &r, error) && write_to_replacement(&r, bytes, error) &&
           finish_replacement(&r, error);
}

bool make_folders_above(const std::string& path, std::string* error) {
    const std::string folder = folder_of(path);
    for (size_t end = folder.find('/', 1); end != std::string::npos;
         end = folder.find('/', end + 1)) {
        const std::string step = folder.substr(0, end);
        if (mkdir(step.c_str(), 0700) == 0) continue;
        // mkdir names the first reason it finds; a folder already there is no failure.
        const int cause = errno;
        struct stat st;
        if (stat(step.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
        *error = "cannot make the folder " + printable(step) + ": " +
                 (cause == EEXIST ? "a file of that name is in the way" : std::strerror(cause));
        return false;
    }
    return true;
}
