/*
 * Files and streams are read whole in blocks of up to 64 KiB under a byte limit, and a refusal
 * comes back as an outcome with a reason. open_regular_file opens first and examines the
 * descriptor afterwards, so its checks hold for the very file that is read; read_whole_file then
 * reads it and closes it. The size is checked at opening and again with each block, as the file
 * may grow in between. read_rest_of_file has only the second check and leaves the stream open.
 */
#include "platform/whole_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// 4194304 as "4 MiB", 65536 as "64 KiB".
std::string size_text(size_t bytes) {
    // Only exact multiples get the larger unit: 1049600 is "1025 KiB", and 1536 stays "1536
    // bytes".
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

const char* kind_of(mode_t mode) {
    if (S_ISDIR(mode)) return "is a directory";
    if (S_ISFIFO(mode)) return "is a FIFO, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
    if (S_ISSOCK(mode)) return "is a socket, not a regular file";
    return "is not a regular file";
}

WholeFileRead refused(WholeFileRead outcome, const std::string& why, std::string* out) {
    *out = why;
    return outcome;
}

WholeFileRead too_large(size_t max_bytes, std::string* why) {
    return refused(WHOLE_FILE_TOO_LARGE, "is larger than " + size_text(max_bytes), why);
}

} // namespace

FileStamp stamp_of(const struct stat& st) {
    return {(int64_t)st.st_size, (int64_t)st.st_mtim.tv_sec * 1000000000 + st.st_mtim.tv_nsec,
            (uint64_t)st.st_ino, (uint64_t)st.st_dev};
}

bool same_file_version(const FileStamp& a, const FileStamp& b) {
    return a.size == b.size && a.modified_ns == b.modified_ns && a.file_id == b.file_id &&
           a.device == b.device;
}

bool file_stamp(const char* path, FileStamp* stamp) {
    struct stat st;
    if (stat(path, &st) != 0) return false;
    *stamp = stamp_of(st);
    return true;
}

int open_regular_file(const char* path, size_t max_bytes, WholeFileRead* outcome, std::string* why,
                      FileStamp* stamp) {
    // O_NONBLOCK keeps the open from waiting for a FIFO's writer, O_NOCTTY keeps a terminal from
    // becoming the process's controlling one, and O_CLOEXEC closes the descriptor in programs
    // started by exec.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // Kept at once, since building the reason may change errno.
        const int cause = errno;
        *outcome = refused(cause == ENOENT ? WHOLE_FILE_MISSING : WHOLE_FILE_UNREADABLE,
                           std::string("cannot open: ") + std::strerror(cause), why);
        return -1;
    }
    struct stat st;
    const bool examined = fstat(fd, &st) == 0;
    if (examined && stamp) *stamp = stamp_of(st);
    if (!examined) {
        *outcome = refused(WHOLE_FILE_UNREADABLE,
                           std::string("cannot open: ") + std::strerror(errno), why);
    } else if (!S_ISREG(st.st_mode)) {
        *outcome = refused(WHOLE_FILE_NOT_REGULAR, kind_of(st.st_mode), why);
    } else if ((uint64_t)st.st_size > (uint64_t)max_bytes) {
        *outcome = too_large(max_bytes, why);
    } else {
        // Reads may wait for data as usual; only the opening had to return at once.
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        *outcome = WHOLE_FILE_OK;
        why->clear();
        return fd;
    }
    close(fd);
    return -1;
}

WholeFileRead read_whole_file(const char* path, std::string* text, std::string* why,
                              size_t max_bytes, FileStamp* stamp) {
    WholeFileRead outcome;
    const int fd = open_regular_file(path, max_bytes, &outcome, why, stamp);
    if (fd < 0) return outcome;
    text->clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        // A signal broke in before any byte was read: try again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            outcome = refused(WHOLE_FILE_UNREADABLE,
                              std::string("cannot read: ") + std::strerror(errno), why);
            break;
        }
        if (n == 0) break;
        // The text never exceeds max_bytes, so the subtraction cannot wrap. With a limit of 100000
        // and 65536 bytes read, 34464 are left, and a block of 40000 is refused; the text keeps
        // the first 65536.
        if ((size_t)n > max_bytes - text->size()) {
            outcome = too_large(max_bytes, why);
            break;
        }
        text->append(buffer, (size_t)n);
    }
    close(fd);
    return outcome;
}

WholeFileRead read_rest_of_file(FILE* file, std::string* text, std::string* why, size_t max_bytes) {
    text->clear();
    why->clear();
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        if (n > max_bytes - text->size()) return too_large(max_bytes, why);
        text->append(buffer, n);
    }
    // fread gives 0 at the end and on an error alike; ferror tells them apart.
    if (std::ferror(file))
        return refused(WHOLE_FILE_UNREADABLE, std::string("cannot read: ") + std::strerror(errno),
                       why);
    return WHOLE_FILE_OK;
}
