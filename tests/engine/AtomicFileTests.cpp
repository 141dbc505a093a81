#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "engine/core/AtomicFile.h"

namespace fs = std::filesystem;

TEST(AtomicFile, ReplacesTheContentAndLeavesNoTemporaryFile) {
    fs::path folder = fs::temp_directory_path() / ("petshop-atomic-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    fs::path file = folder / "data.bin";
    std::ofstream(file) << "old content";
    bool hookSawOld = false;
    std::string text = "new";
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

TEST(AtomicFile, APlantedLinkOrLeftoverAtTheTemporaryNameIsNeverWrittenThrough) {
    fs::path folder = fs::temp_directory_path() / ("petshop-atomic-link-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path outside = folder / "outside.txt";
    std::ofstream(outside) << "not the game's";
    fs::create_symlink(outside, folder / "save.db.tmp");
    std::string text = "save";
    engine::WriteFileAtomically(folder / "save.db", text.data(), text.size(), ".tmp");
    std::ifstream in(outside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not the game's");
    std::ifstream saved(folder / "save.db");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), "save");
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "save.db.tmp")));
    fs::remove_all(folder);
}

TEST(AtomicFile, AnInjectedFullDiskFailsTheWriteAndKeepsTheOldContent) {
    fs::path folder = fs::temp_directory_path() / ("petshop-atomic-full-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "data.bin") << "old";
    {
        engine::ScopedFileWriteFault full(folder, ENOSPC);
        std::string text = "new";
        try {
            engine::WriteFileAtomically(folder / "data.bin", text.data(), text.size());
            ADD_FAILURE() << "the write went through";
        } catch (const std::system_error& e) {
            EXPECT_EQ(e.code().value(), ENOSPC);
        }
    }
    std::ifstream in(folder / "data.bin");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
    EXPECT_FALSE(fs::exists(folder / "data.bin.tmp"));
    // A file read whole has a limit, checked before it is read.
    EXPECT_THROW(engine::ReadFileLimited(folder / "data.bin", 2), std::runtime_error);
    EXPECT_EQ(engine::ReadFileLimited(folder / "data.bin", 3).size(), 3u);
    fs::remove_all(folder);
}
