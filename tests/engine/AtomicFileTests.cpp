/*
 * Checks that an atomic write swaps the old content for the new in one step and cleans up after
 * itself.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "engine/core/AtomicFile.h"

namespace fs = std::filesystem;

TEST(AtomicFile, ReplacesTheContentAndLeavesNoTemporaryFile) {
    // The process id in the name keeps test runs at the same time apart.
    fs::path folder = fs::temp_directory_path() / ("petshop-atomic-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    fs::path file = folder / "data.bin";
    // The temporary stream closes at the end of this statement, so the content is on file before
    // the write.
    std::ofstream(file) << "old content";
    bool hookSawOld = false;
    std::string text = "new";
    // The hook must still read the old content, which shows that it runs before the replacement.
    engine::WriteFileAtomically(file, text.data(), text.size(), ".tmp", [&] {
        std::ifstream in(file);
        hookSawOld = std::string(std::istreambuf_iterator<char>(in), {}) == "old content";
    });
    EXPECT_TRUE(hookSawOld);
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");
    EXPECT_FALSE(fs::exists(folder / "data.bin.tmp"));

    // A folder that does not exist: a clear error, nothing written.
    EXPECT_THROW(engine::WriteFileAtomically(folder / "missing" / "x.bin", "a", 1), std::system_error);
    fs::remove_all(folder);
}
