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

// The same in steps, for a program that writes the bytes as they come or looks at them before
// they take the old file's place: begin_replacement opens the fresh temporary file as fd
// (false, with *error as above, when it cannot), finish_replacement syncs it and renames it
// over the target, and abandon_replacement removes it, the old file left as it was.
struct FileReplacement {
    int fd = -1;
    std::string temporary; // the fresh file's name, beside the target
    std::string target;    // the file it replaces, at the end of any links
    std::string shown;     // the target as a message names it
    mode_t mode = 0;       // the mode it takes when it is put in place
};
bool begin_replacement(const std::string& path, mode_t mode, FileReplacement* replacement,
                       std::string* error);
// Writes bytes to the temporary file; false, with it abandoned and the reason in *error, when
// they do not all fit.
bool write_to_replacement(FileReplacement* replacement, std::string_view bytes, std::string* error);
// False, with the temporary file removed and "cannot write PATH: why" in *error, when it could
// not be put in place.
bool finish_replacement(FileReplacement* replacement, std::string* error);
void abandon_replacement(FileReplacement* replacement);

// Makes the folders above path that are missing (mode 0700 less the umask, as the XDG rules
// ask of a config folder). False with "cannot make the folder DIR: the system's reason" in
// *error; a plain file where a folder should be is named as such.
bool make_folders_above(const std::string& path, std::string* error);
