// Level records from remote configuration: how a record is read and checked, what a level
// definition builds from it, and how a pet shop's list falls back to its local default.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "economy/currencies/CurrencyProvider.h"
#include "engine/core/Log.h"
#include "game/content/RemoteConfigTestSupport.h"
#include "game/level/rules/LevelTestContent.h"
#include "level/rules/levels/LevelCollection.h"
#include "level/rules/levels/LevelState.h"

using namespace Voredude::Gameplay::Levels;
using level_test::Record;
using level_test::TestCatalogue;

namespace {

// Ordered, so that the key order of a price survives the edits below.
using Json = nlohmann::ordered_json;
Json Parse(const std::string& text) {
    return Json::parse(text);
}

// Returns an edited copy and leaves the input alone. The pointer may lead to an existing member or
// array element, or name a member that is not there yet, which is then appended; that is how a
// second chance gets into a record without one.
std::string With(const std::string& record, const std::string& pointer, const Json& value) {
    auto json = Parse(record);
    json[Json::json_pointer(pointer)] = value;
    return json.dump();
}

// Removes a top-level member only. A name that is not present changes nothing.
std::string Without(const std::string& record, const std::string& member) {
    auto json = Parse(record);
    json.erase(member);
    return json.dump();
}

// The error a record is rejected with, or none.
std::optional<LevelRecordError> Check(const std::string& text, const LevelContent& content) {
    // A record can fail in two places: the reader throws when the shape is wrong, while Validate
    // returns an error when a well-formed value is not acceptable. Both end up as one result, so
    // the table need not know which stage refuses a case.
    try {
        auto record = LevelRecordReader::ReadRecord(text);
        return LevelState::Validate(record, content);
    } catch (const InvalidLevelRecordException& e) {
        return e.Error();
    }
}

}  // namespace

// Every case starts from the same good record and spoils one thing, so the reported field shows
// that this very fault was found.
TEST(LevelRecords, BadRecordsAreRejectedNamingTheFieldAndTheValue) {
    TestCatalogue catalogue;
    auto content = catalogue.Content();
    const auto good = Record();
    struct Case {
        const char* what;
        std::string record;
        // The path to the fault, with list positions counted from 0. It is empty when the record
        // as a whole is not an object.
        std::string field;
        // The refused value as text, and its form tells cases apart: "(missing)" for an absent
        // member but "null" for one present as null, "-1.000000" for a fractional field but "-3"
        // for a whole one, and quotes around a string where another kind was expected.
        std::string value;
    };
    // The last case spoils three times together, since each zero is acceptable alone. With all of
    // them 0 the spawning loop would go round without time ever passing, so the error names the
    // whole ClientSpawning block instead of one field.
    const std::vector<Case> cases{
        {"unknown goal", With(good, "/Goal/Type", "EarnDiamonds"), "Goal.Type", "EarnDiamonds"},
        {"goal of nothing", With(good, "/Goal/Amount", 0), "Goal.Amount", "0"},
        {"unknown level end", With(good, "/LevelEnd/Type", "Forever"), "LevelEnd.Type", "Forever"},
        {"endless time", With(good, "/LevelEnd/Amount", 100000000), "LevelEnd.Amount", "100000000"},
        {"unknown breed", With(good, "/ClientSpawning/ClientDataList/1/PetBreed", "unicorn"),
         "ClientSpawning.ClientDataList[1].PetBreed", "unicorn"},
        {"unknown service", With(good, "/ClientSpawning/ClientDataList/0/PetServices/0", "massage"),
         "ClientSpawning.ClientDataList[0].PetServices[0]", "massage"},
        {"no clients", With(good, "/ClientSpawning/ClientDataList", Json::array()),
         "ClientSpawning.ClientDataList", "[]"},
        {"negative interval", With(good, "/ClientSpawning/BurstSpawnInterval", -1),
         "ClientSpawning.BurstSpawnInterval", "-1.000000"},
        {"spawn times going back", With(good, "/ClientSpawning/ClientDataList/1/SpawnTime", -3),
         "ClientSpawning.ClientDataList[1].SpawnTime", "-3"},
        {"unknown currency", With(good, "/SecondChance", Parse(R"({"Cost": {"rubies": 5}})")),
         "SecondChance.Cost.rubies", "5"},
        {"negative price", With(good, "/SecondChance", Parse(R"({"Cost": {"gems": -5}})")),
         "SecondChance.Cost.gems", "-5"},
        {"second chance without price", With(good, "/SecondChance", Parse(R"({"BonusTime": 30})")),
         "SecondChance.Cost", "(missing)"},
        {"missing goal", Without(good, "Goal"), "Goal", "(missing)"},
        {"missing defeat list", Without(good, "DefeatConditions"), "DefeatConditions", "(missing)"},
        {"missing services", With(good, "/ClientSpawning/ClientDataList/0/PetServices", nullptr),
         "ClientSpawning.ClientDataList[0].PetServices", "null"},
        {"wrong kind", With(good, "/PatienceEnabled", "yes"), "PatienceEnabled", "\"yes\""},
        {"fractional amount", With(good, "/Goal/Amount", 2.5), "Goal.Amount", "2.5"},
        {"not an object", "[1, 2]", "", "[1,2]"},
        {"a spawning loop of no time",
         With(With(With(good, "/ClientSpawning/ClientDataList/1/SpawnTime", 0),
                   "/ClientSpawning/BurstSpawnInterval", 0),
              "/ClientSpawning/TimeBetweenLoops", 0),
         "ClientSpawning", "every SpawnTime, BurstSpawnInterval and TimeBetweenLoops 0"},
    };
    for (const auto& c : cases) {
        auto error = Check(c.record, content);
        // Stops the test here if nothing was refused, because the lines below dereference the
        // error.
        ASSERT_TRUE(error) << c.what;
        EXPECT_EQ(error->Field, c.field) << c.what;
        EXPECT_EQ(error->Value, c.value) << c.what;
        // A record that reads but fails the checks never becomes a level.
        try {
            // Records of the wrong shape throw in the reader and end in the empty catch, which is
            // a pass. Those that read must then be refused by the LevelState constructor, so
            // building a level directly cannot bypass the checks.
            auto read = LevelRecordReader::ReadRecord(c.record);
            EXPECT_THROW(LevelState(0, read, content), InvalidLevelRecordException) << c.what;
        } catch (const InvalidLevelRecordException&) {
        }
    }
}

// Builds three levels: a plain one, one that uses the optional parts, and one with an unknown
// defeat condition. The catalogue notes each goal, level end and defeat condition it is asked to
// make, which shows that the level builds its rules and does not just store names.
TEST(LevelRecords, GoodRecordsBuildTheWholeLevel) {
    TestCatalogue catalogue;
    auto content = catalogue.Content();
    const auto* coins = Voredude::Currencies::CurrencyProvider::Find("coins");
    const auto* gems = Voredude::Currencies::CurrencyProvider::Find("gems");

    // No second chance; the owner's return is added to the listed conditions.
    LevelState plain(3, LevelRecordReader::ReadRecord(Record()), content);
    EXPECT_EQ(plain.LevelIndex(), 3);
    EXPECT_TRUE(plain.PatienceEnabled());
    EXPECT_FALSE(plain.HardLevel());
    EXPECT_FALSE(plain.HasSecondChance());
    EXPECT_FALSE(plain.CanOfferSecondChance());
    EXPECT_EQ(plain.SecondChanceCost(), nullptr);
    EXPECT_TRUE(plain.SecondChanceClientData().empty());
    // The record lists only PetAnxious; the second name is added by the level itself and comes
    // after the listed ones.
    EXPECT_EQ(plain.DefeatConditionNames(), (std::vector<std::string>{"PetAnxious", "ReturnOfTheOwner"}));
    // What was made matches the reported names in content and order, so no condition is listed
    // without being built.
    EXPECT_EQ(catalogue.defeatConditionsMade, plain.DefeatConditionNames());
    EXPECT_EQ(catalogue.goalsMade, (std::vector<std::string>{"EarnCoins:60"}));
    EXPECT_EQ(catalogue.levelEndsMade, (std::vector<std::string>{"Time:90:0"}));
    EXPECT_FLOAT_EQ(plain.ClientBurstSpawnInterval(), 0.5f);
    EXPECT_EQ(plain.TimeBetweenClientBurstLoops(), 5);
    ASSERT_EQ(plain.FirstChanceClientData().size(), 2u);
    const auto& cat = plain.FirstChanceClientData()[1];
    EXPECT_EQ(cat.PetBreed, catalogue.breeds["cat"].get());
    // The services keep the order of the record: grooming before shower.
    EXPECT_EQ(cat.PetServices.Services(),
              (std::vector<const Voredude::Gameplay::ServiceType*>{catalogue.services["grooming"].get(),
                                                                   catalogue.services["shower"].get()}));
    EXPECT_EQ(cat.SpawnTime, 4);

    // Listed once where it is listed; "perch" is no service; names in any case; the price in
    // the order of the record; a level of clients takes its bonus clients, not its bonus time.
    auto record =
        With(Record(R"({"Type": "ServeClients", "Amount": 2})", R"({"Type": "Clients", "Amount": 6})"),
             "/DefeatConditions", Parse(R"(["ReturnOfTheOwner", "PetWish"])"));
    // Each edit works on the result of the one before. Here the unknown "perch" is mixed with a
    // real service to show that it is dropped without the record being refused.
    record = With(record, "/ClientSpawning/ClientDataList/0/PetServices", Parse(R"(["perch", "shower"])"));
    record = With(record, "/secondchance", Parse(R"({"Cost": {"gems": 5, "coins": 100}, "BonusTime": 30,
                            "ClientDataList": [{"SpawnTime": 0, "PetBreed": "dog", "PetServices": []}]})"));
    // PatienceEnabled is taken out to test its default: the level must then report patience as
    // off.
    record = With(Without(record, "PatienceEnabled"), "/hardLEVEL", true);
    // The catalogue's notes pile up over all levels built with it, so the first level's entries
    // are cleared before the next is made.
    catalogue.defeatConditionsMade.clear();
    catalogue.levelEndsMade.clear();
    LevelState rich(0, LevelRecordReader::ReadRecord(record), content);
    EXPECT_EQ(rich.DefeatConditionNames(), (std::vector<std::string>{"ReturnOfTheOwner", "PetWish"}));

    EXPECT_EQ(rich.FirstChanceClientData()[0].PetServices.Services(),
              (std::vector<const Voredude::Gameplay::ServiceType*>{catalogue.services["shower"].get()}));
    EXPECT_FALSE(rich.PatienceEnabled());
    EXPECT_TRUE(rich.HardLevel());
    EXPECT_TRUE(rich.HasSecondChance());
    ASSERT_NE(rich.SecondChanceCost(), nullptr);
    // Gems come before coins, as written in the record. This is why the edits use ordered JSON: a
    // sorting parser would put coins first.
    EXPECT_EQ(*rich.SecondChanceCost(), Voredude::Currencies::Cost({{gems, 5}, {coins, 100}}));
    EXPECT_EQ(rich.SecondChanceClientData().size(), 1u);
    EXPECT_EQ(catalogue.levelEndsMade, (std::vector<std::string>{"Clients:6:0"}));

    // Two client records of one breed and the same services are equal; another service list is not.
    EXPECT_FALSE(rich.SecondChanceClientData()[0].Equals(plain.FirstChanceClientData()[0]));
    // A rebuild is a new level with equal clients, so a level can be started over without sharing
    // objects with the one already played.
    auto again = rich.Rebuild();
    EXPECT_NE(again.get(), &rich);
    EXPECT_TRUE(again->FirstChanceClientData()[0].Equals(rich.FirstChanceClientData()[0]));

    // An unknown defeat condition is only left out.
    engine::LogCapture log;
    LevelState lenient(
        0, LevelRecordReader::ReadRecord(With(Record(), "/DefeatConditions", Parse(R"(["PetBored"])"))),
        content);
    EXPECT_EQ(lenient.DefeatConditionNames(), (std::vector<std::string>{"ReturnOfTheOwner"}));
    EXPECT_TRUE(log.Contains("Could not find deserialize defeat condition 'PetBored'"));
}

TEST(LevelRecords, KeysAndTheShippedDefaults) {
    using Serialization::LevelCollectionJsonUtils;
    // The shop number is padded with zeros to three digits, and the flag chooses between the
    // normal and the extra list.
    EXPECT_EQ(LevelCollectionJsonUtils::LevelFileName(12, false), "Shop_012_Levels");
    EXPECT_EQ(LevelCollectionJsonUtils::LevelFileName(3, true), "Shop_003_ExtraLevels");

    // Every shipped default record reads and passes the checks, given catalogues that know
    // every name (the real breeds and services are checked where they are loaded).
    std::ifstream file(std::string(PETSHOP_SOURCE_DATA_DIR) + "/resources/RemoteConfig/Shop_001.json");
    ASSERT_TRUE(file);
    auto defaults = nlohmann::json::parse(file);
    TestCatalogue catalogue;
    auto content = catalogue.Content();
    // Every name resolves to the same breed, and likewise for services below. A failure here
    // therefore points to the shape or the amounts of a shipped record, never to an unknown name.
    content.FindBreed = [&catalogue](const std::string&) { return catalogue.breeds["dog"].get(); };
    content.FindService = [&catalogue](const std::string&) { return catalogue.services["shower"].get(); };
    int checked = 0;
    for (const char* key : {"Shop_001_Levels", "Shop_001_ExtraLevels"}) {
        // A shop need not ship both lists. The counter makes sure that skipping has not left the
        // test with nothing to check.
        if (!defaults.contains(key)) continue;
        // The remote text is empty, so the shipped list is read as the local default.
        auto collection = LevelCollection::FromTexts("pet_shop_001", "", defaults[key].dump(), content);
        for (int i = 0; i < collection.Count(); ++i) {
            EXPECT_NE(collection.BuildLevel(i), nullptr) << key << " level " << i;
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

// The fallback works level by level: one bad remote record does not cost the shop its other remote
// levels. Goal types differ between the two lists, so the type alone tells which source a level
// came from.
TEST(LevelCollections, ABadRemoteRecordFallsBackToTheLocalDefaultOfThatLevel) {
    TestCatalogue catalogue;
    auto content = catalogue.Content();
    auto local = "[" + Record() + "," + Record(R"({"Type": "EarnHearts", "Amount": 3})") + "]";
    // Level 0 is good and asks for smiles, which no local record does. Level 1 has an unknown
    // breed, so the local record that asks for hearts must take its place.
    auto remote = "[" + Record(R"({"Type": "EarnSmiles", "Amount": 4})") + "," +
                  With(Record(), "/ClientSpawning/ClientDataList/0/PetBreed", "unicorn") + "]";
    engine::LogCapture log;
    auto collection = LevelCollection::FromTexts("pet_shop_002", remote, local, content);
    ASSERT_EQ(collection.Count(), 2);
    EXPECT_EQ(collection.Record(0)->Goal.Type, "EarnSmiles");
    EXPECT_EQ(collection.Record(1)->Goal.Type, "EarnHearts");
    // The message names the shop, the level, the source, the field, the value and the reason, so a
    // configuration mistake can be found from the log alone.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Pet shop 'pet_shop_002', level 1: the remote level record is rejected: field "
                             "'ClientSpawning.ClientDataList[0].PetBreed' has 'unicorn' (unknown breed)"));

    // Every begin gets a definition of its own.
    auto first = collection.BuildLevel(1);
    auto second = collection.BuildLevel(1);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);

    // No usable record at all: the level cannot begin, and the caller is told by a none.
    auto bad = With(Record(), "/Goal/Type", "EarnDiamonds");
    // Remote and local are both bad here, so there is nothing left to fall back to.
    auto broken = LevelCollection::FromTexts("pet_shop_002", "[" + bad + "]", "[" + bad + "]", content);
    // Loading has already logged the rejections. Clearing leaves only what BuildLevel says when it
    // is asked for the level.
    log.Clear();
    EXPECT_EQ(broken.BuildLevel(0), nullptr);
    EXPECT_TRUE(
        log.Contains("Pet shop 'pet_shop_002', level 0: no usable level record; the level cannot begin"));
    // An index beyond the list is answered with null as well, not with an exception.
    EXPECT_EQ(broken.BuildLevel(5), nullptr);

    // A remote text that is no list leaves the local defaults in force.
    log.Clear();
    // The text is valid JSON but not an array, so no level can be taken from it and the whole
    // local list applies.
    auto garbled = LevelCollection::FromTexts("pet_shop_002", "{\"not\": \"a list\"}", local, content);
    EXPECT_EQ(garbled.Count(), 2);
    EXPECT_EQ(garbled.Record(0)->Goal.Type, "EarnCoins");
    EXPECT_TRUE(log.Contains("the remote level list is no JSON array"));
}

// The same fallback as with plain texts, but through the configuration service and its shipped
// defaults, which proves that Load asks for the right key and passes both sources on.
TEST(LevelCollections, ThroughTheRemoteConfigurationABadRemoteLevelGivesWayToItsDefault) {
    content_test::RemoteConfigHarness harness;
    auto level = Parse(Record(R"({"Type": "EarnHearts", "Amount": 3})"));
    auto bad = level;
    bad["ClientSpawning"]["ClientDataList"][0]["PetBreed"] = "unicorn";
    // The service takes its values as strings, so the two-level list is dumped to text. The
    // returned reference comes from the harness, which has to outlive its use.
    auto& remote = harness.Start(
        std::map<std::string, std::string>{{"Shop_001_Levels", Json::array({level, bad}).dump()}});

    TestCatalogue catalogue;
    auto content = catalogue.Content();
    // Only "unicorn" is unknown. Other names all map to the dog, so the shipped default record can
    // pass although the test catalogue lacks its breeds.
    content.FindBreed = [&catalogue](const std::string& name) -> const Voredude::Gameplay::Pets::PetBreed* {
        return name == "unicorn" ? nullptr : catalogue.breeds["dog"].get();
    };
    content.FindService = [&catalogue](const std::string&) { return catalogue.services["shower"].get(); };
    engine::LogCapture log;
    auto collection = LevelCollection::Load(remote, "pet_shop_001", 1, false, content);
    // At least two rather than exactly two, because the shipped list may be longer than the remote
    // one.
    ASSERT_GE(collection.Count(), 2);
    EXPECT_EQ(collection.Record(0)->Goal.Type, "EarnHearts");
    // The expected goal is read from the shipped defaults and not written out here, so that
    // rebalancing level 1 does not break the test.
    auto defaults = Parse(remote.RemoteConfig().DefaultValues().at("Shop_001_Levels"));
    EXPECT_EQ(collection.Record(1)->Goal.Type, defaults[1]["Goal"]["Type"].get<std::string>());
    EXPECT_TRUE(
        log.Contains("Pet shop 'pet_shop_001', level 1: the remote level record is rejected: field "
                     "'ClientSpawning.ClientDataList[0].PetBreed' has 'unicorn' (unknown breed)"));
    EXPECT_NE(collection.BuildLevel(1), nullptr);
}

// A service that the catalogue knows can still be refused, if the shop playing the level has no
// station for it. A wish is exempt.
TEST(LevelCollections, RecordsAreCheckedAgainstTheStationsOfTheShopThatPlaysThem) {
    TestCatalogue catalogue;
    auto content = catalogue.Content();
    auto wish = std::make_shared<Voredude::Gameplay::ServiceType>();
    wish->Setup("wish", "wish");
    // This flag is what excuses the service from the station check; its name plays no part.
    wish->SetIsWishService(true);
    catalogue.services["wish"] = wish;
    // This shop only showers.
    content.ShopServices =
        std::vector<const Voredude::Gameplay::ServiceType*>{catalogue.services["shower"].get()};
    // Only the second client's services are replaced; the first client of the standard record
    // already passes in a shop that just showers.
    const auto showerOnly =
        With(Record(), "/ClientSpawning/ClientDataList/1/PetServices", Json::array({"shower", "wish"}));
    engine::LogCapture log;
    auto collection =
        LevelCollection::FromTexts("pet_shop_001", "", "[" + showerOnly + "," + Record() + "]", content);
    EXPECT_NE(collection.Record(0), nullptr) << "a wish needs no station";
    // The untouched record asks for grooming as the second client's first service, hence the
    // indexes [1] and [0] in the message. There is no remote record to use instead, so the level
    // is left without one.
    EXPECT_EQ(collection.Record(1), nullptr);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error,
                     "Pet shop 'pet_shop_001', level 1: the local default level record is rejected: field "
                     "'ClientSpawning.ClientDataList[1].PetServices[0]' has 'grooming' (no station of the "
                     "pet shop performs it)"));
}

// Covers two neighbouring situations that the log must keep apart: a shop with no levels at all,
// and a shop whose default records exist but are refused.
TEST(LevelCollections, AnEmptyListSaysTheShopHasNoLevelsAndABadDefaultIsToldOnceAsTheDefault) {
    TestCatalogue catalogue;
    auto content = catalogue.Content();
    {
        // The inner block ends this capture before the second half starts one of its own.
        engine::LogCapture log;
        auto empty = LevelCollection::FromTexts("pet_shop_003", "[]", "[]", content);
        EXPECT_EQ(empty.Count(), 0);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Pet shop 'pet_shop_003' has no levels"));
        // Cleared so that the next check proves BuildLevel repeats the message itself, and the
        // earlier one from loading is not counted.
        log.Clear();
        EXPECT_EQ(empty.BuildLevel(0), nullptr);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Pet shop 'pet_shop_003' has no levels"));
        // An empty shop must not be reported as a shop with a broken record, which would send a
        // maintainer looking for a fault in a level that is not there.
        EXPECT_FALSE(log.Contains("no usable level record"));
    }
    // No remote value: the service answers with the default itself, which is read once.
    content_test::RemoteConfigHarness harness;
    // With no remote values given, asking for the remote text yields the shipped default, so both
    // sources hold the same list.
    auto& remote = harness.Start(std::map<std::string, std::string>{});
    auto defaults = Parse(remote.RemoteConfig().DefaultValues().at("Shop_001_Levels"));
    engine::LogCapture log;
    auto collection = LevelCollection::Load(remote, "pet_shop_001", 1, false, content);
    // Refused records still count as levels. Their places are kept, so that the remaining indexes
    // do not shift.
    ASSERT_GT(collection.Count(), 0);
    // The test catalogue lacks the shipped breeds, so the default records are refused: once each.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "level 0: the local default level record is rejected"));
    // Were the default also read as the remote list, each fault would be logged twice, once blamed
    // on a remote record that does not exist.
    EXPECT_FALSE(log.Contains("the remote level record is rejected"));
}
