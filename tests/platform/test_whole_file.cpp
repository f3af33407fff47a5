// Reading a file whole, with and without a bound on its size, and writing one whole.
#include "platform/whole_file.h"
#include "tests/support/scratch_data.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class WholeFile : public ::testing::Test {
  protected:
    std::string write(const std::string& bytes) {
        const std::string path = (dir_ / "file").string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    ScratchData scratch_{"whole-file"};
    const fs::path& dir_ = scratch_.dir();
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
        std::string text = "left over";
        int error_number = 0;
        EXPECT_EQ(read_whole_file(write(c.bytes).c_str(), &text, &error_number, c.max_bytes),
                  c.result)
            << c.bytes.size() << " bytes, at most " << c.max_bytes;
        if (c.result == WHOLE_FILE_OK) {
            EXPECT_EQ(text, c.bytes);
        }
    }
}

// A file that is not there, or a folder (which opens on Linux and then fails every read), is
// unreadable with the system's reason.
TEST_F(WholeFile, AMissingFileOrAFolderIsUnreadableWithTheReason) {
    std::string text;
    int error_number = 0;
    EXPECT_EQ(read_whole_file((dir_ / "none").c_str(), &text, &error_number),
              WHOLE_FILE_UNREADABLE);
    EXPECT_EQ(error_number, ENOENT);
    EXPECT_EQ(read_whole_file(dir_.c_str(), &text, &error_number), WHOLE_FILE_UNREADABLE);
    EXPECT_EQ(error_number, EISDIR);
}

// A file written again holds the new bytes alone; a write that fails says why, the one the
// device refuses only when the file is closed (a small write stays in the buffer until then).
TEST_F(WholeFile, WritesTheBytesWholeOrSaysWhyNot) {
    const std::string path = (dir_ / "written").string();
    const std::string bytes("a\0b\xff\n", 5);
    int error_number = 0;
    ASSERT_TRUE(write_whole_file(path.c_str(), "a longer text before", &error_number));
    ASSERT_TRUE(write_whole_file(path.c_str(), bytes, &error_number));
    std::string text;
    ASSERT_EQ(read_whole_file(path.c_str(), &text, &error_number), WHOLE_FILE_OK);
    EXPECT_EQ(text, bytes);

    EXPECT_FALSE(write_whole_file((dir_ / "none" / "file").c_str(), bytes, &error_number));
    EXPECT_EQ(error_number, ENOENT);
    if (fs::exists("/dev/full")) {
        error_number = 0;
        EXPECT_FALSE(write_whole_file("/dev/full", bytes, &error_number));
        EXPECT_EQ(error_number, ENOSPC);
    }
}

} // namespace
