/*
 * Checks where the engine puts and finds its files: the data folder, the per-run cache folder, the
 * shipped assets, and the names taken from the application's identity. Folders and the identity
 * are process-wide state, so each test works under a temporary root, changes that state or the
 * environment, reads the paths back, and then has it restored. Passing an empty path to a setter
 * drops the override, and the next read falls back to the default.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/bundles/BundlePaths.h"
#include "engine/core/AppIdentity.h"
#include "engine/core/Folders.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "engine/sdk/CloudFolderStorage.h"
#include "game/persistence/PersistenceTestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::Folders;

fs::path MakeTempDir() {
    return persistence_test::MakeTempFolder("folders-test");
}

// Saves and restores an environment variable.
class EnvVar {
public:
    // Keeps the pointer and not a copy, so the name must outlive the object; the tests pass string
    // literals. A variable that was not set leaves saved_ empty, which the destructor tells apart
    // from one set to an empty string.
    explicit EnvVar(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) saved_ = v;
    }
    ~EnvVar() {
        if (saved_)
            setenv(name_, saved_->c_str(), 1);
        else
            unsetenv(name_);
    }
    void Set(const std::string& value) { setenv(name_, value.c_str(), 1); }
    void Unset() { unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

class FoldersTest : public ::testing::Test {
protected:
    void SetUp() override { root_ = MakeTempDir(); }
    // Runs after the test's local EnvVar objects are gone, so the environment is already back when
    // the overrides are dropped. Without the resets, later tests would keep using paths under the
    // folder deleted here.
    void TearDown() override {
        Folders::SetPersistentDataPath({});
        Folders::SetStreamingAssetsPath({});
        fs::remove_all(root_);
    }
    fs::path root_;
};

// The rule works on whole path components: "a..b" passes because the dots are part of a name,
// while "a/.." fails although it would stay inside the base. Backslashes and embedded NULs are
// refused too. The NUL case gives its length explicitly, since otherwise the string would end at
// "a" and be accepted.
TEST(SafeRelativePath, AcceptsPlainNamesAndRejectsEscapes) {
    struct Case {
        std::string path;
        bool safe;
    } cases[] = {
        {"prefs.json", true},   {"bundles/ui/atlas.png", true},
        {"pet_shop_001", true}, {"a..b", true},
        {".hidden", true},      {"", false},
        {"/etc/passwd", false}, {"..", false},
        {"../x", false},        {"a/../b", false},
        {"a/..", false},        {".", false},
        {"./a", false},         {"a//b", false},
        {"a/", false},          {"a\\b", false},
        {"..\\x", false},       {std::string("a\0b", 3), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::IsSafeRelativePath(c.path), c.safe) << '"' << c.path << '"';
        // SafeJoin must agree with IsSafeRelativePath on each path, returning nothing for a
        // refused one instead of some corrected path.
        std::optional<fs::path> joined = engine::SafeJoin("/base", c.path);
        EXPECT_EQ(joined.has_value(), c.safe) << '"' << c.path << '"';
        if (joined) {
            EXPECT_EQ(*joined, fs::path("/base") / c.path);
        }
    }
}

TEST_F(FoldersTest, PersistentPathIsTheOneSetAndIsCreatedOnFirstUse) {
    fs::path wanted = root_ / "nested" / "data";
    Folders::SetPersistentDataPath(wanted);
    // Setting the path must not touch the disk; the first read creates the folder, including the
    // missing parent "nested".
    EXPECT_FALSE(fs::exists(wanted));
    EXPECT_EQ(Folders::PersistentDataPath(), wanted);
    EXPECT_TRUE(fs::is_directory(wanted));
}

TEST_F(FoldersTest, PersistentPathDefaultsToXdgDataHomeThenHome) {
    EnvVar xdg("XDG_DATA_HOME"), home("HOME");
    xdg.Set((root_ / "xdg").string());
    home.Set((root_ / "home").string());
    // Dropping the override after each change of environment makes the next read work out the
    // default from the new values.
    Folders::SetPersistentDataPath({});
    EXPECT_EQ(Folders::PersistentDataPath(), root_ / "xdg" / "petshop");
    EXPECT_TRUE(fs::is_directory(root_ / "xdg" / "petshop"));

    xdg.Set("relative/ignored");  // the XDG rules ignore relative paths
    Folders::SetPersistentDataPath({});
    EXPECT_EQ(Folders::PersistentDataPath(), root_ / "home" / ".local" / "share" / "petshop");
    xdg.Unset();
    Folders::SetPersistentDataPath({});
    EXPECT_EQ(Folders::PersistentDataPath(), root_ / "home" / ".local" / "share" / "petshop");
}

TEST_F(FoldersTest, TemporaryCachePathIsPrivateUnguessableAndCleansUpAfterKilledRuns) {
    EnvVar runtime("XDG_RUNTIME_DIR");
    // Without a runtime directory the cache goes to "tmp" under the data folder, which this test
    // can fill beforehand with leftovers.
    runtime.Unset();
    Folders::SetPersistentDataPath(root_);
    const fs::path base = root_ / "tmp";
    // What a killed run left (its owner lock is free) and a folder a live run still holds.
    fs::create_directories(base / "petshop-run-dead01");
    { std::ofstream(base / "petshop-run-dead01" / ".owner"); }
    { std::ofstream(base / "petshop-run-dead01" / "SaveData_Remote.db") << "copy"; }
    fs::create_directories(base / "petshop-run-live01");
    const fs::path liveOwner = base / "petshop-run-live01" / ".owner";
    { std::ofstream{liveOwner}; }
    // A flock lock belongs to the open file description, so the lock held through this descriptor
    // blocks an attempt made through another open, even in the same process. That lets one process
    // play both the live run and the one cleaning up.
    int liveFd = ::open(liveOwner.c_str(), O_RDONLY);
    ASSERT_GE(liveFd, 0);
    ASSERT_EQ(::flock(liveFd, LOCK_EX | LOCK_NB), 0);
    // Lacks the "petshop-run-" prefix, so the cleanup must leave it alone even though it holds no
    // lock.
    fs::create_directories(base / "not-ours");

    // Made afresh once its folder is gone, as when a test removed the data folder.
    fs::path previous = Folders::TemporaryCachePath();
    fs::remove_all(previous);
    fs::path temp = Folders::TemporaryCachePath();
    EXPECT_NE(temp, previous);
    EXPECT_TRUE(fs::is_directory(temp));
    EXPECT_EQ(temp.parent_path(), base);
    EXPECT_EQ(temp.filename().string().find(std::to_string(getpid())), std::string::npos)
        << "the name must not be guessable from the process id";
    // Exactly 0700: the owner has full access, and group and others have none.
    EXPECT_EQ(fs::status(temp).permissions() & fs::perms::all, fs::perms::owner_all);
    // As long as the folder exists, repeated calls return the same one; a new name comes only
    // after it has been removed.
    EXPECT_EQ(Folders::TemporaryCachePath(), temp);

    EXPECT_FALSE(fs::exists(base / "petshop-run-dead01"));
    EXPECT_TRUE(fs::exists(base / "petshop-run-live01"));
    EXPECT_TRUE(fs::exists(base / "not-ours"));
    ::close(liveFd);
    fs::remove_all(temp);
    Folders::SetPersistentDataPath({});
}

TEST_F(FoldersTest, StreamingAssetsPathCanBeOverriddenAndRestored) {
    fs::path original = Folders::StreamingAssetsPath();
    EXPECT_TRUE(original.is_absolute());
    EXPECT_EQ(original.filename(), "data");
    Folders::SetStreamingAssetsPath(root_);
    EXPECT_EQ(Folders::StreamingAssetsPath(), root_);
    Folders::SetStreamingAssetsPath({});
    EXPECT_EQ(Folders::StreamingAssetsPath(), original);
}

}  // namespace

// The engine takes its application's names from the identity it is given, not from the game:
// another application gets its own data folder, settings, bundle folder and design screen.
TEST_F(FoldersTest, FoldersSettingsBundlesAndScreenFollowTheApplicationsIdentity) {
    // A copy, so it still holds the game's values after SetAppIdentity replaces the current ones.
    // The checks below are EXPECTs, which do not leave the test on failure, so the restore at the
    // end is still reached.
    const engine::AppIdentity game = engine::GetAppIdentity();
    engine::AppIdentity other;
    other.folderName = "other-app";
    other.settingPrefix = "OTHER_APP_";
    other.bundleFolder = fs::path("Bundles") / "Desktop";
    other.designWidth = 800;
    other.designHeight = 600;
    engine::SetAppIdentity(other);
    EnvVar xdg("XDG_DATA_HOME"), cloud("OTHER_APP_CLOUD_FOLDER");
    xdg.Set((root_ / "xdg").string());
    cloud.Set((root_ / "cloud").string());
    Folders::SetPersistentDataPath({});
    Folders::SetStreamingAssetsPath(root_ / "assets");

    EXPECT_EQ(Folders::PersistentDataPath(), root_ / "xdg" / "other-app");
    EXPECT_EQ(engine::BundlePaths::StreamingRoot(), root_ / "assets" / "Bundles" / "Desktop");
    EXPECT_EQ(engine::BundlePaths::DownloadRoot(), root_ / "xdg" / "other-app" / "Bundles" / "Desktop");
    EXPECT_EQ(engine::AppSettingName("CLOUD_FOLDER"), "OTHER_APP_CLOUD_FOLDER");
    EXPECT_EQ(engine::sdk::CloudFolderStorage::FolderFromEnvironment(), root_ / "cloud");
    // Despite its constant-like name, this value follows the current identity: 800 here, and the
    // game's own size again after the restore.
    EXPECT_EQ(engine::kDesignWidth, 800);
    EXPECT_EQ(engine::DesignSize(), engine::Vector2(800, 600));
    EXPECT_EQ(engine::input::InputSettings{}.screenSize, engine::Vector2(800, 600));

    engine::SetAppIdentity(game);
    Folders::SetPersistentDataPath({});
    // XDG_DATA_HOME still points into the test root here, so only the last path component changes
    // back.
    EXPECT_EQ(Folders::PersistentDataPath(), root_ / "xdg" / "petshop");
    EXPECT_EQ(engine::kDesignHeight, 1920);
}
