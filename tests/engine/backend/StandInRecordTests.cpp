// The stand-ins' record files are diagnostics: bounded in size, and never written when the
// disk is nearly full, so they can never take the space the save needs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/backend/CrashReports.h"
#include "engine/backend/StandInRecord.h"
#include "engine/core/Folders.h"

namespace {

namespace fs = std::filesystem;

// Gives each test an empty data folder and cleared crash records. The records, the data path and
// the free-space probe are global, so the destructor resets them all for whatever runs next.
class StandInRecords : public ::testing::Test {
protected:
    StandInRecords() {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        engine::Folders::SetPersistentDataPath(dir_);
        engine::backend::CrashReports::Reset();
    }
    ~StandInRecords() override {
        // The probe set by a test refers to that test's local variable, so it must not outlive the
        // test.
        engine::backend::SetRecordFreeSpaceProbeForTesting({});
        engine::backend::CrashReports::Reset();
        engine::Folders::SetPersistentDataPath({});
        fs::remove_all(dir_);
    }
    fs::path File() const { return dir_ / engine::backend::CrashReports::RecordFileName; }

    // Initialised before the constructor body runs, which uses it. The process id keeps runs in
    // parallel from deleting each other's folder.
    fs::path dir_ = fs::temp_directory_path() / ("petshop-records-" + std::to_string(::getpid()));
};

}  // namespace

TEST_F(StandInRecords, ALogThatKeepsGrowingStaysWithinItsBoundInTwoFiles) {
    const std::string line(1000, 'e');
    // 2000 entries of 1000 characters come to at least 2 MB, meant to overflow the bound and force
    // a changeover to the second file.
    for (int i = 0; i < 2000; ++i) engine::backend::CrashReports::RecordNonFatal(line, "stack");
    ASSERT_TRUE(fs::exists(File()));
    fs::path older = File();
    // += appends to the file name itself, where / would add a new path component.
    older += ".1";
    ASSERT_TRUE(fs::exists(older)) << "the full file was kept as the older one";
    EXPECT_LE(fs::file_size(File()), engine::backend::MaxRecordFileBytes);
    EXPECT_LE(fs::file_size(older), engine::backend::MaxRecordFileBytes);
    // Memory keeps only the latest entries too.
    EXPECT_EQ(engine::backend::CrashReports::NonFatals().size(),
              engine::backend::CrashReports::MaxKeptEntries);
}

TEST_F(StandInRecords, NothingIsWrittenWhileTheDiskIsNearlyFull) {
    uintmax_t free = engine::backend::MinFreeBytesForRecords / 2;
    // Captured by reference, so assigning to free further down changes what the next write sees
    // without a new probe.
    engine::backend::SetRecordFreeSpaceProbeForTesting([&](const fs::path&) { return free; });
    engine::backend::CrashReports::Log("Failed to save!");
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_EQ(engine::backend::CrashReports::Logs().size(), 1u) << "memory still has it";
    free = engine::backend::MinFreeBytesForRecords * 4;
    engine::backend::CrashReports::Log("Saving works again");
    EXPECT_TRUE(fs::exists(File()));
}
