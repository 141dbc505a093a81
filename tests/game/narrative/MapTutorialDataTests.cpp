// The map tutorials' designer data: the tutorial map (first entry wins, the older index key, an
// entry whose tutorial is missing or of another kind skipped with an error and the lookup going
// on) and the shipped map with its tutorials and texts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "narrative/dialogue/DialogueLibrary.h"
#include "narrative/dialogue/HighlightView.h"
#include "narrative/dialogue/TextView.h"
#include "narrative/dialogue/TutorialHighlight.h"
#include "narrative/idletutorials/IdleTutorialData.h"
#include "narrative/idletutorials/IdleTutorialKinds.h"
#include "narrative/idletutorials/IdleTutorialMap.h"
#include "narrative/idletutorials/IdleTutorialRegistration.h"

namespace {

using json = nlohmann::json;
using Voredude::Dialogues::DialogueLibrary;
using Voredude::Tutorials::IdleTutorialMap;

// Gives each test an empty folder to use as a dialogue library, so that map entries can name files
// the test has written, or has left out on purpose.
class MapTutorialDataTest : public ::testing::Test {
protected:
    MapTutorialDataTest() {
        Voredude::Tutorials::RegisterIdleTutorialKinds();
        // The process id keeps test processes running side by side out of each other's files.
        // Tests within one process use the same path in turn, as the destructor removes the
        // folder.
        dir_ = std::filesystem::temp_directory_path() / ("map-tutorials-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    ~MapTutorialDataTest() override { std::filesystem::remove_all(dir_); }
    // The file name is what a map entry's "_data" refers to, while `id` is what the loaded
    // tutorial reports, so a test can tell which file was taken. The temporary stream is closed at
    // the end of the statement, so the file is complete on return.
    void Write(const std::string& name, const std::string& type, const std::string& id) {
        std::ofstream(dir_ / (name + ".json")) << json{
            {"type", type},
            {"_id", id},
            {"steps", json::array()},
            {"_viewDatas", json::array()}}.dump();
    }
    // The index key is a parameter because the map accepts two spellings of it, and the tests need
    // both.
    static json Entry(const std::string& data, const char* indexKey, int index, const std::string& shop) {
        return {{"_data", data}, {indexKey, index}, {"_petShopID", shop}};
    }
    std::filesystem::path dir_;
};

// Looked up by shop and index in list order: the first readable entry wins, the older key
// "_playAfterLevel" is read, a missing or level tutorial is skipped with an error naming it and
// the next entry for that shop and index is taken.
TEST_F(MapTutorialDataTest, TheFirstReadableEntryOfAShopAndLevelWins) {
    Write("First", "IdleTutorialData", "first");
    Write("Second", "AchievementsTutorialData", "second");
    Write("Level", "GameplayTutorialData", "level");
    DialogueLibrary library(dir_);
    // Index 2 has two usable entries, to test the order; 4 uses the older key; 5 has two unusable
    // entries ahead of a good one; 6 has only an unusable one.
    const json map = {{"_tutorials", json::array({
                                         Entry("First", "_playAfterLevelIndex", 2, "pet_shop_001"),
                                         Entry("Second", "_playAfterLevelIndex", 2, "pet_shop_001"),
                                         Entry("Second", "_playAfterLevel", 4, "pet_shop_001"),
                                         Entry("Missing", "_playAfterLevelIndex", 5, "pet_shop_001"),
                                         Entry("Level", "_playAfterLevelIndex", 5, "pet_shop_001"),
                                         Entry("First", "_playAfterLevelIndex", 5, "pet_shop_001"),
                                         Entry("Missing", "_playAfterLevelIndex", 6, "pet_shop_001"),
                                     })}};
    IdleTutorialMap tutorials(library, map, "map.json");
    // Entries with a missing or unsuitable tutorial are still in the list: names are resolved when
    // an entry is looked up, not when the map is read.
    ASSERT_EQ(tutorials.Tutorials().size(), 7u);
    struct Case {
        const char* shop;
        int index;
        const char* id;  // none: no tutorial
    };
    // Opened after the map has been built, so the errors checked below must come from the lookups.
    engine::LogCapture log;
    // For index 5 the lookup passes over Missing and Level and returns "first"; for 6 it runs out
    // of entries and returns null. Index 3 has no entry at all, "Pet_Shop_001" shows that the shop
    // id is matched by case, and "pet_shop_002" that entries of another shop do not count.
    for (const Case& c : {Case{"pet_shop_001", 2, "first"}, Case{"pet_shop_001", 4, "second"},
                          Case{"pet_shop_001", 5, "first"}, Case{"pet_shop_001", 6, nullptr},
                          Case{"pet_shop_001", 3, nullptr}, Case{"Pet_Shop_001", 2, nullptr},
                          Case{"pet_shop_002", 2, nullptr}}) {
        SCOPED_TRACE(std::string(c.shop) + " " + std::to_string(c.index));
        auto* found = tutorials.Find(c.shop, c.index);
        // Null is turned into "none" on both sides, so a failure prints a readable id instead of
        // comparing pointers.
        EXPECT_EQ(found ? found->Id() : std::string("none"), c.id ? c.id : "none");
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "names Missing, which cannot be read; skipped"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "names Level, which is not a map tutorial; skipped"));
    // The class comes from the "type" in the tutorial's file, not from the map entry.
    EXPECT_NE(dynamic_cast<Voredude::Tutorials::AchievementsTutorialData*>(tutorials.Find("pet_shop_001", 4)),
              nullptr);
}

// A map file that cannot be used gives no tutorial and says why.
TEST_F(MapTutorialDataTest, ABadMapIsRefusedNamingItsField) {
    // The folder stays empty: these maps are refused for their own fields, before a tutorial would
    // be looked for.
    DialogueLibrary library(dir_);
    struct Case {
        json map;
        const char* message;
    };
    // The first message has nothing between its colons because the fault lies in the root value,
    // which has no field name. The others give the full path, with the entry's position in the
    // list; by its message, index 0 would still be accepted.
    for (const auto& c : std::vector<Case>{
             {json::array(), "map.json: : must be an object"},
             {{{"_tutorials", 3}}, "map.json: _tutorials: must be a list"},
             {{{"_tutorials", json::array({Entry("A", "_playAfterLevelIndex", -1, "pet_shop_001")})}},
              "map.json: _tutorials[0]._playAfterLevelIndex: a level index is not below 0"},
             {{{"_tutorials", json::array({Entry("A", "_playAfterLevelIndex", 1, "")})}},
              "map.json: _tutorials[0]._petShopID: names the pet shop"},
         }) {
        engine::LogCapture log;
        IdleTutorialMap tutorials(library, c.map, "map.json");
        EXPECT_TRUE(tutorials.Tutorials().empty()) << c.message;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.message)) << c.message;
    }
}

// The shipped map: every entry gives a skippable map tutorial whose texts are in the English
// table, and the kinds bind the steps the level start screen and achievements tutorials name.
TEST(ShippedMapTutorials, ReadAndEveryTextIsInTheEnglishTable) {
    // Opened before the map is asked for, since the last check wants no errors from reading it or
    // its tutorials.
    engine::LogCapture log;
    auto& map = IdleTutorialMap::Shipped();
    std::set<std::string> keys;
    {
        std::ifstream in(engine::Folders::StreamingAssetsPath() / "localization" / "IdleTutorials.csv");
        ASSERT_TRUE(in.good());
        std::string line;
        // The first line holds the column names, so it is read and dropped.
        std::getline(in, line);
        while (std::getline(in, line))
            if (auto comma = line.find(','); comma != std::string::npos) keys.insert(line.substr(0, comma));
    }
    // Guards the loop below, which would pass without checking anything on an empty map.
    ASSERT_GE(map.Tutorials().size(), 5u);
    for (const auto& entry : map.Tutorials()) {
        SCOPED_TRACE(entry._data);
        // Resolves the entry itself rather than going through Find(), so an entry hidden behind an
        // earlier one for the same shop and level is checked too.
        auto* tutorial = map.Data(entry);
        ASSERT_NE(tutorial, nullptr);
        EXPECT_TRUE(tutorial->Skippable()) << "a player who knows the game can leave it";
        EXPECT_EQ(tutorial->TableReference(), "IdleTutorials");
        // Only text and highlight steps carry a text key. For other steps, and for those that
        // leave it empty, the key stays empty and nothing is looked up.
        for (auto* step : tutorial->ViewDatas()) {
            std::string key;
            if (auto* text = dynamic_cast<Voredude::Dialogues::TextViewData*>(step))
                key = text->TableEntryKey();
            if (auto* highlight = dynamic_cast<Voredude::Dialogues::HighlightViewData*>(step))
                key = highlight->TableEntryKey();
            if (!key.empty()) EXPECT_TRUE(keys.count(key)) << step->Name() << ": " << key;
        }
        // From here on each block applies only to its own kind, since the cast gives null for the
        // others. A view pointer that is not null means the step that kind needs was found among
        // the tutorial's steps.
        if (auto* booster = dynamic_cast<Voredude::Tutorials::PreGameBoosterTutorialData*>(tutorial)) {
            EXPECT_NE(booster->_boosterButtonView, nullptr);
            EXPECT_TRUE(booster->BypassOpenedScreens()) << "it plays over the level start screen";
        }
        if (auto* achievements = dynamic_cast<Voredude::Tutorials::AchievementsTutorialData*>(tutorial))
            EXPECT_NE(achievements->_achievementView, nullptr);
        if (auto* upgrade = dynamic_cast<Voredude::Tutorials::UpgradeTutorialData*>(tutorial)) {
            EXPECT_NE(upgrade->_catalogueItemView, nullptr);
            EXPECT_NE(upgrade->_buyUpgradeView, nullptr);
            EXPECT_NE(upgrade->_instantDeliveryView, nullptr);
            EXPECT_EQ(upgrade->_workstationDataSet, "shower");
            // An assertion and not an expectation, because the next line reads through the
            // pointer.
            ASSERT_NE(upgrade->_closeButtonHighlight, nullptr);
            EXPECT_EQ(upgrade->_closeButtonHighlight->Name(), "UpgradeScreenCloseButton");
            // The opposite of the booster and patience tutorials, which are meant to start while a
            // screen is already open.
            EXPECT_FALSE(upgrade->BypassOpenedScreens()) << "it opens the upgrade screen itself";
        }
        if (auto* patience = dynamic_cast<Voredude::Tutorials::PetPatienceExhaustedTutorialData*>(tutorial)) {
            EXPECT_NE(patience->_defeatConditionView, nullptr);
            EXPECT_TRUE(patience->BypassOpenedScreens()) << "it plays over the level start screen";
        }
        if (auto* tickets = dynamic_cast<Voredude::Tutorials::BoosterTicketTutorialData*>(tutorial)) {
            EXPECT_NE(tickets->_boosterTicketView, nullptr);
            EXPECT_EQ(tickets->_targetBooster, "courier_speed");
        }
    }
    // Fails on any Error line with a bracket in it, which covers messages opening with a bracketed
    // tag as well as those naming a list position such as _tutorials[0].
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "["));
}

}  // namespace
