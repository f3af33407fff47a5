// Reading a file whole, with and without a bound on its size.
#include "platform/whole_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class WholeFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("skyframe_whole_file_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string write(const std::string& bytes) {
        const std::string path = (dir_ / "file").string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    fs::path dir_;
};

// A file of exactly the bound is read; one byte more is too large. A file larger than one
// read's chunk is read whole, bytes of every value as they are.
TEST_F(WholeFile, ReadsUpToTheBoundAndNotAByteMore) {
    std::string large(200000, '\0');
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = (char)(i * 7);
    struct Case {
        std::string bytes;
        size_t max_bytes;
        WholeFileRead result;
    } cases[] = {
        {"", 0, WHOLE_FILE_OK},
        {"abc", 3, WHOLE_FILE_OK},
        {"abcd", 3, WHOLE_FILE_TOO_LARGE},
        {large, SIZE_MAX, WHOLE_FILE_OK},
        {large, large.size(), WHOLE_FILE_OK},
        {large, large.size() - 1, WHOLE_FILE_TOO_LARGE},
    };
    for (const Case& c : cases) {
        std::string text = "left over", why;
        EXPECT_EQ(read_whole_file(write(c.bytes).c_str(), &text, &why, c.max_bytes), c.result)
            << c.bytes.size() << " bytes, at most " << c.max_bytes;
        if (c.result == WHOLE_FILE_OK) {
            EXPECT_EQ(text, c.bytes);
            EXPECT_EQ(why, "");
        }
    }
}

// Whatever is put in a file's place is refused at once with its reason, never waited on or
// read without end: a FIFO no one writes (opening it for reading would wait for a writer for
// ever), one a writer holds open and never writes to, /dev/zero behind a link, and a file of
// 8 GiB (sparse, so it costs the disk nothing). Each would once hang or exhaust the memory.
TEST_F(WholeFile, WhatIsNoRegularFileOrTooLargeIsRefusedAtOnce) {
    ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0644), 0);
    ASSERT_EQ(mkfifo((dir_ / "held").c_str(), 0644), 0);
    const int writer = open((dir_ / "held").c_str(), O_RDWR); // a writer that never writes
    ASSERT_GE(writer, 0);
    fs::create_symlink("/dev/zero", dir_ / "zero");
    fs::create_symlink("loop", dir_ / "loop");
    { std::ofstream(dir_ / "huge"); }
    fs::resize_file(dir_ / "huge", (uintmax_t)8 << 30);
    struct Case {
        const char* name;
        WholeFileRead result;
        const char* why;
    } cases[] = {
        {"none", WHOLE_FILE_MISSING, "cannot open: No such file or directory"},
        {".", WHOLE_FILE_NOT_REGULAR, "is a directory"},
        {"fifo", WHOLE_FILE_NOT_REGULAR, "is a FIFO, not a regular file"},
        {"held", WHOLE_FILE_NOT_REGULAR, "is a FIFO, not a regular file"},
        {"zero", WHOLE_FILE_NOT_REGULAR, "is a device, not a regular file"},
        {"loop", WHOLE_FILE_UNREADABLE, "cannot open: Too many levels of symbolic links"},
        {"huge", WHOLE_FILE_TOO_LARGE, "is larger than 4 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text, why;
        EXPECT_EQ(read_whole_file((dir_ / c.name).c_str(), &text, &why, (size_t)4 << 20), c.result);
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(text, "");
    }
    close(writer);
}

} // namespace
