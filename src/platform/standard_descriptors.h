// Every program's first step: descriptors 0, 1 and 2 open. A program started with one closed
// (skyframe 2>&-) would otherwise hand that number to the next file it opens, or to the X
// connection, and its messages would be written into them.
#pragma once

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

// Opens /dev/null on each of the three that is closed (for reading on 0, writing on 1 and 2).
inline void open_standard_descriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free number is fd itself, as those below it are open by now.
        const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened != fd && opened >= 0) close(opened);
    }
}
