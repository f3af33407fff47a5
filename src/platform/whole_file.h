// Reading a file whole into memory (stage files, key scripts and proofs, the simulator's
// state), and writing one whole that no one reads meanwhile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

enum WholeFileRead : int { WHOLE_FILE_OK, WHOLE_FILE_UNREADABLE, WHOLE_FILE_TOO_LARGE };

// What is left of an open file into *text (replacing what it held); the file stays open. A read
// that fails gives WHOLE_FILE_UNREADABLE with errno in *error_number; a file of more than
// max_bytes gives WHOLE_FILE_TOO_LARGE, read no further than the chunk that went past it.
WholeFileRead read_rest_of_file(FILE* file, std::string* text, int* error_number,
                                size_t max_bytes = SIZE_MAX);

// The same for the file at path, opened for reading and closed again; a file that cannot be
// opened is WHOLE_FILE_UNREADABLE with the reason in *error_number.
WholeFileRead read_whole_file(const char* path, std::string* text, int* error_number,
                              size_t max_bytes = SIZE_MAX);

// Writes bytes as the whole of the file at path, made or emptied first; false with errno in
// *error_number. For a file nothing reads while it is written: the stages the page's modules
// write for the game into their file system in memory, which only their one thread reads. A
// file another program may read takes its old one's place through replace_file
// (file_replace.h), so that a reader never sees half of it.
bool write_whole_file(const char* path, std::string_view bytes, int* error_number);
