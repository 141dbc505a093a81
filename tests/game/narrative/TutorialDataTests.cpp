// The designer data of dialogues and level tutorials: the played-dialogue record and its table,
// the tutorial map, the lookup, the readers' errors, and the shipped tutorials themselves.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/localization/CsvReader.h"
#include "narrative/dialogue/DialogueLibrary.h"
#include "narrative/dialogue/DialogueSaveData.h"
#include "narrative/dialogue/HighlightView.h"
#include "narrative/dialogue/TextView.h"
#include "narrative/tutorials/EntityInteractionView.h"
#include "narrative/tutorials/GameplayTutorialData.h"
#include "narrative/tutorials/GameplayTutorialMap.h"
#include "narrative/tutorials/TutorialRegistration.h"

namespace {

using nlohmann::json;
using Voredude::Dialogues::DialogueDao;
using Voredude::Dialogues::DialogueDataError;
using Voredude::Dialogues::DialogueDataSerializer;
using Voredude::Dialogues::DialogueLibrary;
using Voredude::Dialogues::DialogueSaveData;
using Voredude::Tutorials::GameplayTutorialData;
using Voredude::Tutorials::GameplayTutorialMap;

// The counter stands for a listener that saves on every change. Three accepted ids raise it to 3;
// the repeated "intro" and the empty id must leave it there and log an error instead. The filled
// record then goes through the serializer and back, so the order is compared on the result of real
// additions.
TEST(DialogueSaveData, RecordsEachIdOnceExactlyAndKeepsTheOrderThroughItsTable) {
    engine::LogCapture log;
    DialogueSaveData data;
    int changes = 0;
    data.OnChanged.Connect([&](Voredude::SaveService::SaveDataModule&) { ++changes; });
    EXPECT_FALSE(data.HasPlayedDialogue("intro"));
    data.AddDialogue("intro");
    data.AddDialogue("Intro");
    data.AddDialogue("b_second");
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(data.HasPlayedDialogue("intro"));
    EXPECT_TRUE(data.HasPlayedDialogue("Intro")) << "ids differing in case are different dialogues";
    data.AddDialogue("intro");
    data.AddDialogue("");
    EXPECT_EQ(changes, 3) << "a refused id saves nothing";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Already contains dialogue with id: intro."));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Dialogue id is invalid."));

    // One row comes out per id, in the order of adding. Sorting would move "b_second" away from
    // row 2, because both "Intro" and "b_second" come before "intro" in byte order, so its place
    // at the end shows that nothing sorts the ids.
    DialogueDataSerializer serializer;
    std::vector<DialogueDao> rows;
    serializer.Serialize(data, rows);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Id, "intro");
    EXPECT_EQ(rows[2].Id, "b_second");
    auto back = serializer.Deserialize(rows);
    EXPECT_EQ(back->Dialogues(), data.Dialogues());
    // No rows give an empty record rather than null; the result is dereferenced here without a
    // check.
    EXPECT_TRUE(serializer.Deserialize({})->Dialogues().empty());
    // The name is spelled out as text, so renaming the type or its description cannot change the
    // table name unnoticed.
    EXPECT_EQ(DialogueDao::Describe().TableName(), "DialogueDao");
}

class TutorialMapTest : public ::testing::Test {
protected:
    // The kinds are registered before any file is read, because the reader finds a step's kind by
    // the name in its "type" field. The process id in the folder name keeps test processes running
    // side by side out of each other's files.
    TutorialMapTest() {
        Voredude::Tutorials::RegisterTutorialKinds();
        dir_ = std::filesystem::temp_directory_path() / ("dialogue-map-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    // The next test in the same process computes the same path, so leftovers here would become its
    // input.
    ~TutorialMapTest() override { std::filesystem::remove_all(dir_); }
    // The stream is a temporary: it is flushed and closed at the end of the statement, so the file
    // is complete before a library opens it.
    void Write(const std::string& name, const json& j) { std::ofstream(dir_ / (name + ".json")) << j.dump(); }
    // The smallest tutorial that reads: no steps and no views, so tests tell one tutorial from
    // another by its id alone.
    json Tutorial(const std::string& id) {
        return {{"type", "GameplayTutorialData"},
                {"_id", id},
                {"steps", json::array()},
                {"_viewDatas", json::array()}};
    }
    std::filesystem::path dir_;
};

// The first entry wins where a pet shop or a level index repeats; the older index key is read;
// an unknown shop or index gives none, and a tutorial file that cannot be read gives none with
// an error naming it.
TEST_F(TutorialMapTest, GivesTheFirstMatchingTutorialAndNoneOtherwise) {
    Write("First", Tutorial("first"));
    Write("Second", Tutorial("second"));
    Write("Old", Tutorial("old"));
    // The view list names a step, but the file defines no steps, so resolving the name fails while
    // the rest of the file is well formed.
    Write("Broken", {{"type", "GameplayTutorialData"}, {"_id", "broken"}, {"_viewDatas", {"NoSuchStep"}}});
    DialogueLibrary library(dir_);
    // Level 0 is listed twice, so "First" must win over "Second". Level 4 is reachable only
    // through the older key "_playLevel". Level 1 exists only under the second entry of the same
    // shop, so asking for it gives null although the shop id matches there too.
    json map = {
        {"_petShopTutorials",
         json::array(
             {{{"_petShopId", "pet_shop_001"},
               {"_tutorials", json::array({{{"_playLevelIndex", 0}, {"_tutorialData", "First"}},
                                           {{"_playLevelIndex", 0}, {"_tutorialData", "Second"}},
                                           {{"_playLevel", 4}, {"_tutorialData", "Old"}},
                                           {{"_playLevelIndex", 7}, {"_tutorialData", "Broken"}}})}},
              {{"_petShopId", "pet_shop_001"},
               {"_tutorials", json::array({{{"_playLevelIndex", 1}, {"_tutorialData", "Second"}}})}}})}};
    GameplayTutorialMap tutorials(library, map, "map.json");
    ASSERT_NE(tutorials.GetTutorial("pet_shop_001", 0), nullptr);
    EXPECT_EQ(tutorials.GetTutorial("pet_shop_001", 0)->Id(), "first");
    ASSERT_NE(tutorials.GetTutorial("pet_shop_001", 4), nullptr);
    EXPECT_EQ(tutorials.GetTutorial("pet_shop_001", 4)->Id(), "old");
    EXPECT_EQ(tutorials.GetTutorial("pet_shop_001", 1), nullptr)
        << "only the first entry of a shop is consulted";
    EXPECT_EQ(tutorials.GetTutorial("pet_shop_002", 0), nullptr);
    EXPECT_TRUE(tutorials.GetPetShopTutorials("pet_shop_009").empty());
    // This compares addresses, not ids: reading the file again for each call would give equal ids
    // but two objects.
    EXPECT_EQ(tutorials.GetTutorial("pet_shop_001", 0), tutorials.GetTutorial("pet_shop_001", 0))
        << "one object per asset";
    // The capture starts after the map was built and still has to hold the error, so "Broken" is
    // read at its lookup and not when the map is made. One unreadable tutorial therefore leaves
    // the others usable.
    engine::LogCapture log;
    EXPECT_EQ(tutorials.GetTutorial("pet_shop_001", 7), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Broken.json: _viewDatas[0]: no step 'NoSuchStep'"));
}

// Every reader failure names the file and the field, and the dialogue is left out.
TEST_F(TutorialMapTest, ABadDialogueFileIsRefusedNamingItsField) {
    // The text in says is searched for inside the message, so the message may carry more around
    // it.
    struct Case {
        json file;
        const char* says;
    };
    // Each file has a single fault, so the expected message does not depend on which check runs
    // first. Several leave out the top "type" and still reach the step checks, so its absence is
    // accepted while an unknown value is not. Positions count from zero: the repeated name "A" is
    // reported at steps[1], the later of the two.
    const Case cases[] = {
        {{{"type", "Nope"}, {"_id", "x"}}, "x.json: type: no dialogue kind 'Nope'"},
        {{{"type", "GameplayTutorialData"}}, "x.json: _id: a dialogue needs its id"},
        {{{"_id", "x"}, {"steps", json::array({{{"name", "A"}, {"type", "NoKind"}}})}},
         "x.json: steps[0].type: no step kind 'NoKind'"},
        {{{"_id", "x"},
          {"steps",
           json::array({{{"name", "A"}, {"type", "WorkstationInteractionViewData"}, {"_type", "Sofa"}}})}},
         "x.json: steps[0]._type: no class 'Sofa' is known"},
        {{{"_id", "x"},
          {"steps", json::array({{{"name", "A"}, {"type", "TextViewData"}, {"_characterData", "Nobody"}}})}},
         "x.json: steps[0]._characterData: no character 'Nobody'"},
        {{{"_id", "x"},
          {"steps", json::array({{{"name", "A"}, {"type", "TextViewData"}, {"_backgroundType", 7}}})}},
         "x.json: steps[0]._backgroundType: must be 0 (None), 1 (Overlay) or 2 (Sprite)"},
        {{{"_id", "x"},
          {"steps", json::array({{{"name", "A"}, {"type", "TextViewData"}},
                                 {{"name", "A"}, {"type", "TextViewData"}}})}},
         "x.json: steps[1].name: a second step named 'A'"},
        {{{"type", "GameplayTutorialData"},
          {"_id", "x"},
          {"steps", json::array({{{"name", "A"}, {"type", "TextViewData"}}})},
          {"_clientDependencies", json::array({{{"_petViews", {"A"}}}})}},
         "x.json: _clientDependencies[0]._petViews[0]: the step 'A' is not of a kind this list takes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        // Reaching the line after Read means the bad file was accepted. Only DialogueDataError is
        // caught, so an exception of another type leaves the loop and fails the test with the
        // later cases not run.
        try {
            // The parsed JSON is handed over directly; "x.json" is no file on disk, only the name
            // that the message must repeat.
            DialogueLibrary::Shipped().Read(c.file, "x.json");
            ADD_FAILURE() << "read";
        } catch (const DialogueDataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    // An older file keeps the backdrop under its earlier field name.
    auto old = DialogueLibrary::Shipped().Read(
        {{"_id", "x"},
         {"steps", json::array({{{"name", "A"}, {"type", "TextViewData"}, {"_backgroudType", "None"}}})}},
        "x.json");
    // FindStep gives the general step type. The cast yields null both for a missing step and for
    // one of another kind, and the assertion stops the test before the pointer is used.
    auto* text = dynamic_cast<Voredude::Dialogues::TextViewData*>(old->FindStep("A"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->BackgroundType(), Voredude::Dialogues::DialogueBackgroudType::None);
}

// The shipped tutorials read, can be left by their skip button, and every text they show is in
// the English table.
TEST(ShippedTutorials, ReadAndEveryTextIsInTheEnglishTable) {
    // Made before the lookups, so that errors logged while the tutorials load are there for the
    // check at the end.
    engine::LogCapture log;
    auto& map = GameplayTutorialMap::Shipped();
    std::set<std::string> keys;
    {
        std::ifstream in(engine::Folders::StreamingAssetsPath() / "localization" / "LevelTutorials.csv");
        ASSERT_TRUE(in.good());
        std::string line;
        // The first line is dropped, so the column titles do not count as a key. From the other
        // lines the text before the first comma is taken: "greet,Hello" would add "greet". A line
        // without a comma adds nothing.
        std::getline(in, line);
        while (std::getline(in, line))
            if (auto comma = line.find(','); comma != std::string::npos) keys.insert(line.substr(0, comma));
    }
    int tutorials = 0;
    for (const auto& shop : map.PetShopTutorials()) {
        for (const auto& entry : shop.Tutorials()) {
            SCOPED_TRACE(entry._tutorialData);
            // The tutorial is fetched by shop and level, not by its asset name, so the lookup is
            // tested along with the file. A null stops the test, since the checks below use the
            // pointer.
            auto* tutorial = map.GetTutorial(shop.PetShopId(), entry.PlayLevelIndex());
            ASSERT_NE(tutorial, nullptr);
            ++tutorials;
            EXPECT_TRUE(tutorial->Skippable()) << "a player who knows the game can leave it";
            EXPECT_EQ(tutorial->TableReference(), "LevelTutorials");
            for (auto* step : tutorial->ViewDatas()) {
                // The key stays empty for a step that is neither a text nor a highlight, or that
                // has no key set; such steps are passed over below.
                std::string key;
                if (auto* text = dynamic_cast<Voredude::Dialogues::TextViewData*>(step))
                    key = text->TableEntryKey();
                if (auto* highlight = dynamic_cast<Voredude::Dialogues::HighlightViewData*>(step))
                    key = highlight->TableEntryKey();
                if (!key.empty()) EXPECT_TRUE(keys.count(key)) << step->Name() << ": " << key;
            }
        }
    }
    // With an empty map the loops would run zero times and check nothing, so at least one tutorial
    // is required.
    EXPECT_GE(tutorials, 1);
    // The bracket is the one in field paths such as steps[0], so this catches reader errors that
    // point into a list.
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "["));
}

}  // namespace
