/*
 * Checks the key-value store kept in a JSON file, through real files in a temporary folder. A test
 * usually changes values through one Preferences object, then builds a second on the same path, so
 * what it reads must have come from disk. Other tests prepare the file or block its folder
 * beforehand, to show what happens to damaged content and failed writes. The last one covers the
 * shared instance, which depends on the process-wide data folder.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "game/persistence/PersistenceTestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::Preferences;

// Returns an empty string for a missing file as well as an empty one, so a test that must tell
// them apart checks existence first.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the whole content but does not create folders; the parent must already exist.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = persistence_test::MakeTempFolder("prefs-test");
        file_ = dir_ / "prefs.json";
    }
    void TearDown() override {
        // The overload taking an error code does not throw when removal fails, so cleanup trouble
        // does not fail a test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Every entry of the folder except the preferences file itself.
    std::vector<std::string> Others() const {
        // Used to detect leftovers: a write that goes through a temporary file must not leave that
        // file next to the preferences.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path() != file_) names.push_back(entry.path().filename().string());
        return names;
    }
    fs::path dir_;
    fs::path file_;
};

TEST_F(PreferencesTest, ValuesAreStoredAtOnceAndReadBackByANewInstance) {
    {
        Preferences prefs(file_);
        EXPECT_FALSE(prefs.HasKey("PressedRateButton"));
        prefs.SetInt("PressedRateButton", 1);
        prefs.SetFloat("volume", 0.1f);
        prefs.SetString("kv_creation_date", "20240305");
        prefs.SetInt("negative", -42);
        EXPECT_TRUE(prefs.HasKey("PressedRateButton"));
    }
    Preferences reread(file_);
    EXPECT_EQ(reread.GetInt("PressedRateButton"), 1);
    // An exact comparison on purpose: 0.1f has to come back as the same float after passing
    // through decimal text.
    EXPECT_EQ(reread.GetFloat("volume"), 0.1f);
    EXPECT_EQ(reread.GetString("kv_creation_date"), "20240305");
    EXPECT_EQ(reread.GetInt("negative"), -42);
    EXPECT_TRUE(Others().empty()) << "temporary files left behind";

    // Looks at the raw JSON because the number kind is what separates an int from a float when the
    // file is read again.
    nlohmann::json stored = nlohmann::json::parse(ReadFile(file_));
    EXPECT_TRUE(stored["PressedRateButton"].is_number_integer());
    EXPECT_TRUE(stored["volume"].is_number_float());
    EXPECT_EQ(stored["kv_creation_date"], "20240305");
}

// Values are not converted between types. The string "12" is not parsed as an int, the int 3 is
// not widened to a float, and 2.0 is not read as an int; each gives the caller's default. This is
// why 2.0 must keep its float form in the file: stored as a bare 2, it would come back as an int
// and GetFloat would miss it.
TEST_F(PreferencesTest, MissingKeysAndTypeMismatchesGiveTheDefault) {
    Preferences prefs(file_);
    prefs.SetString("text", "12");
    prefs.SetInt("int", 3);
    prefs.SetFloat("whole", 2.0f);
    EXPECT_EQ(prefs.GetInt("absent", 7), 7);
    EXPECT_EQ(prefs.GetString("absent", "none"), "none");
    EXPECT_EQ(prefs.GetFloat("absent", 1.5f), 1.5f);
    EXPECT_EQ(prefs.GetInt("text", 7), 7);
    EXPECT_EQ(prefs.GetFloat("text", 1.5f), 1.5f);
    EXPECT_EQ(prefs.GetString("int", "none"), "none");
    EXPECT_EQ(prefs.GetFloat("int", 1.5f), 1.5f);
    EXPECT_EQ(prefs.GetInt("whole", 7), 7);
    // A float with no fraction stays a float across a reload.
    EXPECT_EQ(Preferences(file_).GetFloat("whole"), 2.0f);
    // Setting another type replaces the value.
    prefs.SetInt("text", 12);
    EXPECT_EQ(Preferences(file_).GetInt("text"), 12);
    EXPECT_EQ(Preferences(file_).GetString("text", "none"), "none");
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAllArePersisted) {
    Preferences prefs(file_);
    prefs.SetInt("a", 1);
    prefs.SetInt("b", 2);
    prefs.DeleteKey("a");
    // Deleting a key that was never set must do nothing and leave the other keys alone.
    prefs.DeleteKey("never-set");
    EXPECT_FALSE(prefs.HasKey("a"));
    // The first object is still alive here, so the deletion must have reached the file when
    // DeleteKey returned and not in a destructor.
    EXPECT_FALSE(Preferences(file_).HasKey("a"));
    EXPECT_TRUE(Preferences(file_).HasKey("b"));
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("b"));
    EXPECT_FALSE(Preferences(file_).HasKey("b"));
}

TEST_F(PreferencesTest, ValuesOfOtherKindsInTheFileAreKeptAndOutOfRangeIntsGiveTheDefault) {
    // 9999999999 is above 2147483647, the largest 32-bit int, so GetInt must give the default
    // instead of a truncated number. The boolean has no getter used here, yet it has to survive
    // the rewrite caused by setting "n".
    WriteFile(file_, R"({"flag": true, "big": 9999999999, "n": 1})");
    Preferences prefs(file_);
    EXPECT_TRUE(prefs.HasKey("flag"));
    EXPECT_EQ(prefs.GetInt("flag", -1), -1);
    EXPECT_EQ(prefs.GetInt("big", -1), -1);
    prefs.SetInt("n", 2);
    nlohmann::json stored = nlohmann::json::parse(ReadFile(file_));
    EXPECT_EQ(stored["flag"], true);
    EXPECT_EQ(stored["n"], 2);
}

// Content counts as corrupt if it is not JSON or its top level is not an object; an empty file is
// included. The damaged bytes are kept under another name, and the store remains usable.
TEST_F(PreferencesTest, CorruptFileIsLoggedMovedAsideAndPreferencesStartEmpty) {
    struct Case {
        const char* name;
        const char* content;
    } cases[] = {{"truncated", "{\"PressedRateButton\": 1"}, {"not an object", "[1, 2]"}, {"empty", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case in an empty folder, since a leftover copy from the case before would
        // change the name the next one is moved to.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        WriteFile(file_, c.content);
        LogCapture log;
        Preferences prefs(file_);
        EXPECT_TRUE(log.Contains(LogLevel::Error, file_.string()));
        EXPECT_FALSE(prefs.HasKey("PressedRateButton"));
        fs::path aside = dir_ / "prefs.json.corrupt";
        // Stops the test if the copy is absent, because in the empty case reading a missing file
        // would give the same text.
        ASSERT_TRUE(fs::exists(aside));
        EXPECT_EQ(ReadFile(aside), c.content);
        EXPECT_FALSE(fs::exists(file_));
        prefs.SetInt("fresh", 1);
        EXPECT_EQ(Preferences(file_).GetInt("fresh"), 1);
    }
}

// When the ".corrupt" name is taken, a number is added, so the older copy stays readable beside
// the new one.
TEST_F(PreferencesTest, AnEarlierCorruptCopyIsNotOverwritten) {
    WriteFile(dir_ / "prefs.json.corrupt", "first");
    WriteFile(file_, "second{");
    LogCapture log;
    Preferences prefs(file_);
    EXPECT_EQ(ReadFile(dir_ / "prefs.json.corrupt"), "first");
    EXPECT_EQ(ReadFile(dir_ / "prefs.json.corrupt.1"), "second{");
}

TEST_F(PreferencesTest, FailedWriteIsLoggedKeepsTheValueAndIsRetried) {
    fs::path nested = dir_ / "sub" / "prefs.json";
    Preferences prefs(nested);
    // A regular file named "sub" makes it impossible to create the folder of that name, so the
    // write fails whatever the user's permissions.
    WriteFile(dir_ / "sub", "a file where the folder should be");
    LogCapture log;
    prefs.SetInt("coins", 5);
    EXPECT_TRUE(log.Contains(LogLevel::Error, nested.string()));
    // The failed write does not undo the change in memory. That lets the later Save() succeed
    // without the value being set again, once the blocking file is gone and the folder can be
    // created.
    EXPECT_EQ(prefs.GetInt("coins"), 5);
    EXPECT_FALSE(prefs.Save());

    fs::remove(dir_ / "sub");
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(Preferences(nested).GetInt("coins"), 5);
    // Setting the same value again after a failure still writes it.
    fs::remove_all(dir_ / "sub");
    WriteFile(dir_ / "sub", "blocked");
    prefs.SetInt("coins", 6);
    fs::remove(dir_ / "sub");
    // The value in memory is already 6, but the file never received it. Skipping the write merely
    // because the value is unchanged would lose it, so the earlier failure has to be remembered.
    prefs.SetInt("coins", 6);
    EXPECT_EQ(Preferences(nested).GetInt("coins"), 6);
}

// JSON has no number for infinity or NaN. Each refused call is logged with its key, hence the
// count of two, and the earlier 1.25 stays stored.
TEST_F(PreferencesTest, NonFiniteFloatsAreRefused) {
    Preferences prefs(file_);
    prefs.SetFloat("speed", 1.25f);
    LogCapture log;
    prefs.SetFloat("speed", std::numeric_limits<float>::infinity());
    prefs.SetFloat("speed", std::nanf(""));
    EXPECT_EQ(log.Count("speed"), 2u);
    EXPECT_EQ(Preferences(file_).GetFloat("speed"), 1.25f);
}

TEST_F(PreferencesTest, InstanceLivesInTheCurrentPersistentDataFolder) {
    // The folder may be set after a first use (and set again): values follow the folder.
    fs::path first = dir_ / "first", second = dir_ / "second";
    engine::Folders::SetPersistentDataPath(first);
    // This reference is kept across the change of folder on purpose: it must stay valid and tied
    // to the first file, while new calls to Instance() give the object for the second.
    Preferences& earlier = Preferences::Instance();
    EXPECT_EQ(earlier.FilePath(), first / "prefs.json");
    earlier.SetInt("coins", 1);
    engine::Folders::SetPersistentDataPath(second);
    EXPECT_EQ(Preferences::Instance().FilePath(), second / "prefs.json");
    Preferences::Instance().SetInt("coins", 2);
    EXPECT_EQ(Preferences(first / "prefs.json").GetInt("coins"), 1);
    EXPECT_EQ(Preferences(second / "prefs.json").GetInt("coins"), 2);
    EXPECT_EQ(earlier.GetInt("coins"), 1);  // still usable by whoever kept it
    // This fixture's TearDown only deletes the folder, so the override has to be dropped here or
    // later tests would inherit a path that is gone.
    engine::Folders::SetPersistentDataPath({});
}

}  // namespace
