// Every file the game reads, broken in each of ten ways in turn, under a whole run of
// skyframe-sim: 400 ticks with Space pressed to start a game (a stage file is started at its
// own stage). Nothing crashes or hangs, the run ends as usual with 0, and the one line on
// standard error names the file and what is wrong with it, once.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The last three once hung the run (a FIFO waits for a writer) or ended it (/dev/zero and a
// file of 8 GiB were read into memory).
enum Damage {
    MISSING,
    EMPTY,
    HALF,
    TEN_BYTES,
    RANDOM_BYTES,
    DIRECTORY,
    UNREADABLE,
    FIFO,
    DEVICE,
    HUGE
};

const char* name_of(Damage d) {
    static const char* const names[] = {"missing",  "empty",       "half",       "ten_bytes",
                                        "random",   "a_directory", "unreadable", "a_fifo",
                                        "dev_zero", "huge"};
    return names[d];
}

enum Kind { PICTURE, PALETTE, SOUND, STAGE };

Kind kind_of(const fs::path& relative) {
    if (relative == "bmp/palette.bmp") return PALETTE;
    const std::string folder = relative.begin()->string();
    return folder == "bmp" ? PICTURE : folder == "sound" ? SOUND : STAGE;
}

// Root reads any file whatever its mode, so for root an unreadable file is a link to itself.
bool running_as_root() {
    return geteuid() == 0;
}

// What the line says after "skyframe: FILE: "; "" for no line at all, and null where either no
// line or any one line naming the file is right (a stage file of random bytes may happen to ask
// for too many tiles).
const char* expected_reason(Kind kind, Damage damage) {
    switch (damage) {
    case MISSING:
        return "cannot open: No such file or directory";
    case DIRECTORY:
        return "is a directory";
    case UNREADABLE:
        return running_as_root() ? "cannot open: Too many levels of symbolic links"
                                 : "cannot open: Permission denied";
    case FIFO:
        return "is a FIFO, not a regular file";
    case DEVICE:
        return "is a device, not a regular file";
    case HUGE:
        return kind == STAGE ? "is larger than 4 MiB" : "is larger than 16 MiB";
    default:
        break;
    }
    // Any text is a stage file: what it lacks stays empty.
    if (kind == STAGE) return damage == RANDOM_BYTES ? nullptr : "";
    if (kind == SOUND) return damage == HALF ? "data chunk cut short" : "not a RIFF WAVE file";
    if (kind == PALETTE) {
        // Half the palette file still holds its headers and 153 entries of its colour table.
        if (damage == HALF) return "its colour table holds 153 of 256 entries; the rest are black";
        return damage == TEN_BYTES ? "not an 8-bit BMP file with a colour table" : "not a BMP file";
    }
    return damage == EMPTY ? "empty file" : damage == RANDOM_BYTES ? "not a BMP file" : "cut short";
}

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_bytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

void damage_file(const fs::path& path, const std::string& original, Damage damage) {
    fs::remove_all(path);
    switch (damage) {
    case MISSING:
        break;
    case EMPTY:
        write_bytes(path, "");
        break;
    case HALF:
        write_bytes(path, original.substr(0, original.size() / 2));
        break;
    case TEN_BYTES:
        write_bytes(path, original.substr(0, 10));
        break;
    case RANDOM_BYTES: {
        std::mt19937 random((uint32_t)std::hash<std::string>{}(path.filename().string()));
        std::string bytes(original.size(), '\0');
        for (char& c : bytes)
            c = (char)(random() & 0xFF);
        bytes[0] = 'X'; // never a BMP or RIFF signature by chance
        write_bytes(path, bytes);
        break;
    }
    case DIRECTORY:
        fs::create_directory(path);
        break;
    case UNREADABLE:
        if (running_as_root()) {
            fs::create_symlink(path.filename(), path);
        } else {
            write_bytes(path, original);
            chmod(path.c_str(), 0);
        }
        break;
    case FIFO:
        mkfifo(path.c_str(), 0644);
        break;
    case DEVICE:
        fs::create_symlink("/dev/zero", path);
        break;
    case HUGE:
        write_bytes(path, original);
        fs::resize_file(path, (uintmax_t)8 << 30); // sparse: it costs the disk nothing
        break;
    }
}

class BrokenData : public testing::TestWithParam<Damage> {
  protected:
    void SetUp() override {
        std::string name = ::testing::TempDir() + "skyframe-broken-XXXXXX";
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        dir_ = name;
        fs::create_directory(dir_ / "data");
        for (const char* folder : {"bmp", "sound", "stage"})
            fs::copy(fs::path(SKYFRAME_DATA_DIR) / folder, dir_ / "data" / folder);
        write_bytes(dir_ / "start.keys", "2 S\n398 -\n");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The run's exit code (-1 when it did not exit by itself), with standard error in error_.
    int run(const std::string& args) {
        const std::string command = "cd '" + dir_.string() + "' && timeout -s KILL 60 '" +
                                    SKYFRAME_SIM_EXE + "' --data data --input start.keys " +
                                    "--ticks 400 " + args + " 2> stderr.txt";
        const int status = std::system(command.c_str());
        error_ = read_text(dir_ / "stderr.txt");
        return WIFEXITED(status) && WEXITSTATUS(status) != 137 ? WEXITSTATUS(status) : -1;
    }

    fs::path dir_;
    std::string error_;
};

TEST_P(BrokenData, EachFileSaysWhatIsWrongOnceAndTheRunGoesOn) {
    const Damage damage = GetParam();
    std::vector<fs::path> files;
    for (const char* folder : {"bmp", "sound", "stage"})
        for (const fs::directory_entry& e : fs::directory_iterator(dir_ / "data" / folder))
            files.push_back(fs::relative(e.path(), dir_ / "data"));
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files.size(), 22u + 7u + 15u);

    for (const fs::path& relative : files) {
        const fs::path path = dir_ / "data" / relative;
        const std::string original = read_text(path);
        damage_file(path, original, damage);
        const Kind kind = kind_of(relative);
        // A stage file is read when its stage starts: stageNN.std at stage NN.
        const std::string args =
            kind == STAGE ? "--start-stage " + relative.stem().string().substr(5) : "";

        EXPECT_EQ(run(args), 0) << relative << ": " << error_;
        const char* reason = expected_reason(kind, damage);
        const std::string line = "skyframe: " + relative.string() + ": ";
        if (!reason) {
            EXPECT_TRUE(error_.empty() ||
                        (error_.rfind(line, 0) == 0 && error_.find('\n') == error_.size() - 1))
                << relative << ": " << error_;
        } else if (!*reason) {
            EXPECT_EQ(error_, "") << relative;
        } else {
            EXPECT_EQ(error_, line + reason + "\n") << relative;
        }

        fs::remove_all(path);
        write_bytes(path, original);
    }
}

INSTANTIATE_TEST_SUITE_P(Damages, BrokenData,
                         testing::Values(MISSING, EMPTY, HALF, TEN_BYTES, RANDOM_BYTES, DIRECTORY,
                                         UNREADABLE, FIFO, DEVICE, HUGE),
                         [](const testing::TestParamInfo<Damage>& info) {
                             return std::string(name_of(info.param));
                         });

} // namespace
