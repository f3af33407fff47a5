#include "platform/file_replace.h"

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

std::string failure(const std::string& path, const std::string& why) {
    return "cannot write " + path + ": " + why;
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

bool replace_file(const std::string& path, std::string_view bytes, mode_t mode,
                  std::string* error) {
    std::string target, why;
    if (!follow_links(path, &target, &why)) {
        *error = failure(path, why);
        return false;
    }
    const std::string shown = target == path ? path : target + " (the target of " + path + ")";

    struct stat old;
    mode_t final_mode = masked(mode);
    if (lstat(target.c_str(), &old) == 0) {
        if (!S_ISREG(old.st_mode)) {
            *error = failure(shown, "not a regular file; it is left as it is");
            return false;
        }
        final_mode = old.st_mode & 07777;
    }

    // A name of our own beside the file: mkstemp makes it with mode 0600 and fails rather than
    // open anything already there, a link included.
    const std::string folder = folder_of(target);
    std::string temporary = folder + "." + target.substr(folder.size()) + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        *error = failure(shown, std::string("cannot make a new file in ") +
                                    (folder.empty() ? "./" : folder) + ": " + std::strerror(errno));
        return false;
    }
    bool ok = write_all(fd, bytes) && fsync(fd) == 0 && fchmod(fd, final_mode) == 0;
    int cause = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        cause = errno;
    }
    if (ok && rename(temporary.c_str(), target.c_str()) != 0) {
        ok = false;
        cause = errno;
    }
    if (!ok) {
        unlink(temporary.c_str());
        *error = failure(shown, std::strerror(cause));
        return false;
    }
    sync_folder(folder);
    return true;
}
