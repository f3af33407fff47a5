// Every test runs in scratch folders of its own (tests/run_in_scratch), the units
// gtest_discover_tests finds as much as the tests add_test makes: a fresh home, configuration,
// data, cache and temporary folder, side by side in one folder made for this run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(Scratch, EachTestHasFreshFoldersOfItsOwn) {
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    const fs::path scratch = fs::path(home).parent_path();
    EXPECT_EQ(scratch.filename().string().rfind("skyframe-test.", 0), 0u) << "HOME " << home;
    for (const char* name :
         {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "TMPDIR"}) {
        const char* value = std::getenv(name);
        ASSERT_NE(value, nullptr) << name;
        EXPECT_EQ(fs::path(value).parent_path(), scratch) << name << " " << value;
        EXPECT_TRUE(fs::is_directory(value) && fs::is_empty(value)) << name << " " << value;
    }
}

} // namespace
