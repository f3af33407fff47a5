// Replacing a file whole through a fresh temporary file: links, modes, failures that leave the
// old file as it was, and two writers at once.
#include "platform/file_replace.h"
#include "tests/support/scratch_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class FileReplace : public ::testing::Test {
  protected:
    void SetUp() override { old_mask_ = umask(022); }
    void TearDown() override { umask(old_mask_); }
    std::string at(const std::string& name) const { return (dir_ / name).string(); }
    static std::string contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    static void put(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    static mode_t mode_of(const std::string& path) {
        struct stat st;
        return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
    // The names in the folder, to see that no temporary file stays behind.
    std::vector<std::string> names() const {
        std::vector<std::string> all;
        for (const auto& entry : fs::directory_iterator(dir_))
            all.push_back(entry.path().filename().string());
        std::sort(all.begin(), all.end());
        return all;
    }

    ScratchData scratch_{"replace"};
    const fs::path& dir_ = scratch_.dir();
    mode_t old_mask_ = 0;
};

TEST_F(FileReplace, WritesANewFileWithTheModeLessTheUmask) {
    std::string error;
    ASSERT_TRUE(replace_file(at("a.ini"), std::string("x\0y", 3), 0666, &error)) << error;
    EXPECT_EQ(contents(at("a.ini")), std::string("x\0y", 3));
    EXPECT_EQ(mode_of(at("a.ini")), 0644u);
    EXPECT_EQ(names(), std::vector<std::string>{"a.ini"});
}

TEST_F(FileReplace, AnOldFileIsReplacedWholeAndKeepsItsPermissions) {
    put(at("a.ini"), "a much longer old text than the new one\n");
    chmod(at("a.ini").c_str(), 0640);
    std::string error;
    ASSERT_TRUE(replace_file(at("a.ini"), "new\n", 0666, &error)) << error;
    EXPECT_EQ(contents(at("a.ini")), "new\n");
    EXPECT_EQ(mode_of(at("a.ini")), 0640u);
}

// A link at the path stays a link and its target gets the bytes, through any chain of links,
// relative or not, to a file there or yet to be made.
TEST_F(FileReplace, ALinkIsKeptAndItsTargetWritten) {
    fs::create_directory(dir_ / "dots");
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links; // name, what it points to
        std::string target;
    } cases[] = {
        {"relative", {{"a.ini", "dots/real.ini"}}, "dots/real.ini"},
        {"absolute", {{"a.ini", at("dots/real.ini")}}, "dots/real.ini"},
        {"chain, relative to each link's folder",
         {{"a.ini", "dots/b.ini"}, {"dots/b.ini", "real.ini"}},
         "dots/real.ini"},
        {"dangling", {{"a.ini", "dots/new.ini"}}, "dots/new.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put(at("dots/real.ini"), "old\n");
        for (const auto& [name, to] : c.links)
            fs::create_symlink(to, dir_ / name);
        std::string error;
        ASSERT_TRUE(replace_file(at("a.ini"), "new\n", 0666, &error)) << error;
        EXPECT_TRUE(fs::is_symlink(dir_ / "a.ini"));
        EXPECT_EQ(contents(at(c.target)), "new\n");
        for (const auto& [name, to] : c.links)
            fs::remove(dir_ / name);
        fs::remove(at(c.target));
        fs::remove(at("dots/real.ini"));
        // No temporary file stays beside the link or the target.
        EXPECT_EQ(names(), std::vector<std::string>{"dots"});
        EXPECT_TRUE(fs::is_empty(dir_ / "dots"));
    }
}

// Each failure names the file and the system's true reason, leaves what was there alone and
// leaves no temporary file.
TEST_F(FileReplace, FailuresLeaveTheOldFileAndSayWhy) {
    fs::create_directory(dir_ / "folder");
    mkfifo(at("fifo").c_str(), 0644);
    fs::create_symlink("loop.ini", dir_ / "loop.ini");
    fs::create_symlink("fifo", dir_ / "to-fifo");
    struct Case {
        std::string path;
        std::string error;
    } cases[] = {
        {at("folder"),
         "cannot write " + at("folder") + ": not a regular file; it is left as it is"},
        {at("fifo"), "cannot write " + at("fifo") + ": not a regular file; it is left as it is"},
        {at("to-fifo"), "cannot write " + at("fifo") + " (the target of " + at("to-fifo") +
                            "): not a regular file; it is left as it is"},
        {at("loop.ini"), "cannot write " + at("loop.ini") + ": Too many levels of symbolic links"},
        {at("none/a.ini"), "cannot write " + at("none/a.ini") + ": cannot make a new file in " +
                               at("none/") + ": No such file or directory"},
    };
    const std::vector<std::string> before = names();
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(replace_file(c.path, "new\n", 0666, &error));
        EXPECT_EQ(error, c.error);
    }
    EXPECT_EQ(names(), before);
    EXPECT_TRUE(fs::is_empty(dir_ / "folder"));
}

// A file that cannot be written whole (here a limit on file sizes, as a full disk would) keeps
// its old bytes.
TEST_F(FileReplace, AWriteCutShortKeepsTheOldFile) {
    put(at("a.ini"), "old\n");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {100, 100};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        const bool ok = replace_file(at("a.ini"), std::string(1000, 'x'), 0666, &error);
        _exit(!ok && error == "cannot write " + at("a.ini") + ": File too large" ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(contents(at("a.ini")), "old\n");
    EXPECT_EQ(names(), std::vector<std::string>{"a.ini"});
}

// Two programs replacing the same file over and over: every write succeeds, and a reader only
// ever finds one writer's text whole, never a mix of both.
TEST_F(FileReplace, TwoWritersAtOnceNeverMixTheirTexts) {
    const std::string path = at("a.ini");
    const std::string texts[2] = {"volume = 5\n", std::string(3000, 'b') + "\nvolume = 100\n"};
    put(path, texts[0]);
    constexpr int ROUNDS = 400;
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            for (int i = 0; i < ROUNDS; ++i) {
                std::string error;
                if (!replace_file(path, texts[w], 0666, &error)) _exit(1);
            }
            _exit(0);
        }
    }
    int running = 2, mixed = 0, failed = 0;
    while (running > 0) {
        const std::string seen = contents(path);
        if (seen != texts[0] && seen != texts[1]) ++mixed;
        int status = 0;
        const pid_t done = waitpid(-1, &status, WNOHANG);
        if (done > 0) {
            --running;
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
        }
    }
    EXPECT_EQ(mixed, 0);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(names(), std::vector<std::string>{"a.ini"});
}

} // namespace
