/*
 * Frames each message on a pipe as a length and then its bytes, and loops until the whole count
 * has moved, so a success means a complete message. After a failure the stream may stand in the
 * middle of a message, so nothing further can be framed on that descriptor.
 */
#include "worker_link.h"

#include <cerrno>
#include <cstdint>
#include <unistd.h>

namespace {

bool write_all(int fd, const char* bytes, size_t count) {
    while (count) {
        const ssize_t n = write(fd, bytes, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        count -= (size_t)n;
    }
    return true;
}

bool read_all(int fd, char* bytes, size_t count) {
    while (count) {
        const ssize_t n = read(fd, bytes, count);
        if (n < 0 && errno == EINTR) continue;
        // Zero is the end of the pipe: it fails the read even when part of the count has arrived.
        if (n <= 0) return false;
        bytes += n;
        count -= (size_t)n;
    }
    return true;
}

} // namespace

bool send_message(int fd, const std::string& text) {
    if (text.size() > LINK_MESSAGE_MOST) return false;
    const uint32_t size = (uint32_t)text.size();
    const char head[4] = {(char)(size & 0xff), (char)((size >> 8) & 0xff),
                          (char)((size >> 16) & 0xff), (char)(size >> 24)};
    return write_all(fd, head, sizeof head) && write_all(fd, text.data(), text.size());
}

bool receive_message(int fd, std::string* text) {
    unsigned char head[4];
    if (!read_all(fd, (char*)head, sizeof head)) return false;
    // The bytes 2c 01 00 00 give 44 + 1 * 256 = 300.
    const size_t size =
        (size_t)head[0] | (size_t)head[1] << 8 | (size_t)head[2] << 16 | (size_t)head[3] << 24;
    if (size > LINK_MESSAGE_MOST) return false;
    text->resize(size);
    return read_all(fd, text->data(), size);
}
