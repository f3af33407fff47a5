// Replacing a file whole, so that a reader never sees half of it: the bytes go into a fresh
// temporary file beside it (a name no one else holds, made with mkstemp), which is synced and
// renamed over the old one. Two programs writing the same file at once each replace it whole;
// the last rename wins.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

// Writes bytes as the file at path. A symbolic link there stays and its target is written (a
// dotfile manager's link keeps working); a missing file is made with mode & ~umask, an
// existing one keeps its permissions. False, with "cannot write PATH: the system's reason" in
// *error, when the file could not be replaced; the old file is then as it was and no
// temporary file is left behind. Anything but a regular file at the target (a folder, a FIFO)
// is refused and left alone.
bool replace_file(const std::string& path, std::string_view bytes, mode_t mode, std::string* error);
