#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/persistence/PersistenceTestSupport.h"
#include "persistence/DataFolderLock.h"

using ZizivodiVuruv::Database::DataFolderLock;

TEST(DataFolderLock, OneHolderPerFolderUntilItLetsGo) {
    persistence_test::TempFolder folder;
    persistence_test::TempFolder other;
    DataFolderLock::Result result;
    std::string error;
    auto first = DataFolderLock::TryAcquire(folder.Path(), result, error);
    ASSERT_TRUE(first);
    EXPECT_EQ(result, DataFolderLock::Result::Acquired);

    // A second holder (another open of the file, as another process makes) is refused.
    EXPECT_FALSE(DataFolderLock::TryAcquire(folder.Path(), result, error));
    EXPECT_EQ(result, DataFolderLock::Result::HeldByAnotherProcess);
    EXPECT_EQ(error, "the game is already running with the data folder " + folder.Path().string());
    EXPECT_TRUE(DataFolderLock::TryAcquire(other.Path(), result, error)) << "another folder is free";

    first.reset();
    EXPECT_TRUE(DataFolderLock::TryAcquire(folder.Path(), result, error));

    // A folder that cannot hold the lock file says why.
    EXPECT_FALSE(DataFolderLock::TryAcquire(folder.Path() / "missing", result, error));
    EXPECT_EQ(result, DataFolderLock::Result::Failed);
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}
