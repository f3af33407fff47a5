// Reading a file whole into memory, the way every file the game and its tools read is read:
// opened without waiting (a FIFO put in a file's place holds nothing up), taken only when it is
// a regular file (a FIFO, /dev/zero or a folder is refused, not read without end), and only up
// to a bound of its kind (a file far larger than any the game writes is refused, not read into
// memory). Each refusal comes with one short reason for the line that says so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>

enum WholeFileRead : int {
    WHOLE_FILE_OK,
    WHOLE_FILE_MISSING,     // nothing of that name
    WHOLE_FILE_NOT_REGULAR, // a folder, a FIFO, a device: not read
    WHOLE_FILE_TOO_LARGE,   // more than the bound
    WHOLE_FILE_UNREADABLE,  // it could not be opened or read
};

// What tells one version of a file from another: a file written again changes its size or its
// modification time, a file replaced by another (as every file the game writes is) its number.
struct FileStamp {
    int64_t size;
    int64_t modified_ns;
    uint64_t file_id;
    uint64_t device;
};
FileStamp stamp_of(const struct stat& st);
bool same_file_version(const FileStamp& a, const FileStamp& b);
// The stamp of whatever is at path, links followed; false when there is nothing.
bool file_stamp(const char* path, FileStamp* stamp);

// Opens the file at path for reading when it is a regular file of at most max_bytes: the
// descriptor, in blocking mode again. Otherwise -1, with the outcome in *outcome and the
// reason in *why: "cannot open: No such file or directory", "is a directory", "is a FIFO, not a
// regular file", "is larger than 4 MiB".
int open_regular_file(const char* path, size_t max_bytes, WholeFileRead* outcome, std::string* why,
                      FileStamp* stamp = nullptr);

// The file at path, opened as above, into *text (replacing what it held). A file that grows
// past the bound while it is read is too large too; a read that fails is "cannot read: ...".
// *why is cleared when the file is read. *stamp, when given, gets the stamp of what was opened
// (a FIFO or a file too large too), so that what follows acts on that file and no other.
WholeFileRead read_whole_file(const char* path, std::string* text, std::string* why,
                              size_t max_bytes, FileStamp* stamp = nullptr);

// What is left of an open stream (standard input, which may well be a pipe) into *text, with
// the same bound and reasons.
WholeFileRead read_rest_of_file(FILE* file, std::string* text, std::string* why, size_t max_bytes);
