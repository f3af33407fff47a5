// A test's own scratch folder under its temporary folder (gtest's TempDir, which follows
// $TMPDIR), removed with all it holds when the ScratchData goes, and the current folder put back
// first if the test entered it. A data folder made in it has the game's pictures and sounds (the
// shipped ones, linked, or copies a test may break) and a stage folder: a link to a folder of
// stages, a copy of one, or an empty one to write stages into.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

class ScratchData {
  public:
    // The folder is named skyframe-WHAT-XXXXXX. A test binary that cannot make one stops.
    explicit ScratchData(const char* what) {
        std::string name = ::testing::TempDir() + "skyframe-" + what + "-XXXXXX";
        if (!mkdtemp(name.data())) {
            std::perror(name.c_str());
            std::abort();
        }
        dir_ = name;
    }
    ~ScratchData() {
        std::error_code ec;
        if (!previous_.empty()) std::filesystem::current_path(previous_, ec);
        std::filesystem::remove_all(dir_, ec);
    }
    ScratchData(const ScratchData&) = delete;
    ScratchData& operator=(const ScratchData&) = delete;

    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return dir_ / name; }

    // What of a data folder is a copy a test may change, not a link to the original.
    enum Copies { NONE_COPIED, STAGES_COPIED, ALL_COPIED };
    // A data folder at `at` in the scratch folder ("" the folder itself): bmp and sound from
    // the shipped data, and stage from `stages`, or made empty when no stages are named. Its
    // path.
    std::filesystem::path make_data(const std::filesystem::path& at = "",
                                    const std::filesystem::path& stages = "",
                                    Copies copies = NONE_COPIED) const {
        const std::filesystem::path data = dir_ / at;
        const std::filesystem::path shipped = SKYFRAME_DATA_DIR;
        std::filesystem::create_directories(data);
        for (const char* folder : {"bmp", "sound"})
            place(shipped / folder, data / folder, copies == ALL_COPIED);
        if (stages.empty())
            std::filesystem::create_directory(data / "stage");
        else
            place(stages, data / "stage", copies != NONE_COPIED);
        return data;
    }

    // Makes `at` in the scratch folder the current folder until the ScratchData goes.
    void enter(const std::filesystem::path& at = "") {
        if (previous_.empty()) previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_ / at);
    }

  private:
    static void place(const std::filesystem::path& from, const std::filesystem::path& to,
                      bool copied) {
        if (copied)
            std::filesystem::copy(from, to);
        else
            std::filesystem::create_directory_symlink(from, to);
    }

    std::filesystem::path dir_;
    std::filesystem::path previous_;
};
