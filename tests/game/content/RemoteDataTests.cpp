/*
 * Checks how JSON becomes typed remote data: which defaults survive partial input, how key names
 * are matched and which values are refused. Station data is created by id through the factory,
 * filled through ReadFrom, then cast to its concrete class to reach the fields specific to it. The
 * other classes go through RemoteJsonReader::Read, which takes raw text and returns a filled
 * value, so parse failures surface there too. Each test builds its own objects, so their order
 * does not matter.
 */
#include <gtest/gtest.h>

#include "content/RemoteData.h"
#include "content/StationRemoteData.h"

using namespace Voredude::RemoteConfig;
using ZizivodiVuruv::Firebase::MemberNames;
using ZizivodiVuruv::Firebase::RemoteDataReadError;
using ZizivodiVuruv::Firebase::RemoteJsonReader;

TEST(StationRemoteData, AReceptionWithOnlySlotsKeepsEveryOtherClassDefault) {
    auto data = Stations::StationRemoteDataFactory::Create("reception");
    data->ReadFrom(nlohmann::json::parse(R"({"Slots": 2})"));
    // The reference cast throws std::bad_cast if the factory built another class, so a wrong id
    // mapping fails here.
    auto& reception = dynamic_cast<Stations::ReceptionRemoteData&>(*data);
    EXPECT_EQ(reception.Slots, 2);
    EXPECT_EQ(reception.UpgradeCostCoins, 333);
    EXPECT_EQ(reception.UpgradeCostGems, 3);
    EXPECT_EQ(reception.InstantCostGems, 5);
    EXPECT_EQ(reception.DeliveryTime, 99);
    EXPECT_FLOAT_EQ(reception.PatienceDecayMultiplier, 1);
    EXPECT_FLOAT_EQ(reception.SmilePayMultiplier, 1);
    EXPECT_FLOAT_EQ(reception.ClientPatience, 1);
    // Pins the field order and the number format as well: a whole float prints as 1, not 1.0.
    EXPECT_EQ(reception.ToString(),
              "Slots: 2, UpgradeCostCoins: 333, UpgradeCostGems: 3, InstantCostGems: 5, DeliveryTime: 99, "
              "PatienceDecayMultiplier: 1, SmilePayMultiplier: 1, ClientPatience: 1");
}

TEST(StationRemoteData, WorkstationMembersMatchExactlyWhileOtherClassesIgnoreCase) {
    auto data = Stations::StationRemoteDataFactory::Create("reception");
    data->ReadFrom(nlohmann::json::parse(R"({"slots": 2})"));
    // The lower-case key is skipped without an error, so Slots stays at its default of 1 instead
    // of becoming 2.
    EXPECT_EQ(data->Slots, 1);
    EXPECT_EQ(RemoteJsonReader::Read<RateUsRemoteData>(R"({"firsttrigger": 10})").FirstTrigger, 10);
    // The key ends in "Level" but the member in "level", so this value arrives only if case is
    // ignored, inside list elements too.
    auto milestone =
        RemoteJsonReader::Read<MilestoneBundlesRemoteData>(R"({"Offers": [{"EnableAfterLevel": 7}]})");
    EXPECT_EQ(milestone.Offers.at(0).EnableAfterlevel, 7);
}

TEST(StationRemoteData, EveryStationIdHasItsClassAndOthersAreRefused) {
    // Adding or removing a station id means changing this count.
    EXPECT_EQ(Stations::StationRemoteDataFactory::StationIds().size(), 11u);
    auto surgery = Stations::StationRemoteDataFactory::Create("surgery");
    surgery->ReadFrom(
        nlohmann::json::parse(R"({"ServiceDuration": 5, "RecuperationDuration": 12.5, "Slots": 3})"));
    auto& s = dynamic_cast<Stations::SurgeryRemoteData&>(*surgery);
    EXPECT_FLOAT_EQ(s.ServiceDuration, 5);
    EXPECT_FLOAT_EQ(s.RecuperationDuration, 12.5f);
    EXPECT_EQ(s.UsesBeforeGettingDirty, 1);
    auto cushion = Stations::StationRemoteDataFactory::Create("cushion");
    cushion->ReadFrom(nlohmann::json::parse(R"({"CushionTypeList": [{"Type": 2, "Slots": 1}]})"));
    EXPECT_EQ(dynamic_cast<Stations::CushionRemoteData&>(*cushion).CushionTypeList.at(0).Type, 2);
    try {
        Stations::StationRemoteDataFactory::Create("perch");
        // Reached only if Create returns; an exception of another type escapes the catch and fails
        // the test as well.
        FAIL() << "no throw";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Unexpected station Id: perch");
    }
}

TEST(RemoteData, DefaultsAndEmptyListsAreAsTheClassesGiveThem) {
    auto gift = RemoteJsonReader::Read<GiftRemoteData>(R"({"IsBig": true})");
    EXPECT_TRUE(gift.IsBig);
    EXPECT_TRUE(gift.CurrencyRewardList.empty());
    EXPECT_TRUE(gift.RewardList.empty());
    EXPECT_EQ(WelcomeBackRemoteData{}.DurationInMinutes, 1440);
    EXPECT_EQ(MilestoneBundlesRemoteData{}.DurationInMinutes, 60);
    HotelRemoteData hotel;
    EXPECT_EQ(hotel.SecondsTillCheckOut, 86400);
    EXPECT_FLOAT_EQ(ClientRemoteData{}.BasePatience, 20);
    auto mechanics = RemoteJsonReader::Read<std::vector<ModularMechanicRemoteData>>(
        R"([{"Id": "booster", "EnableAfterLevel": 4}])");
    // Stops the test before mechanics[0] could index an empty vector.
    ASSERT_EQ(mechanics.size(), 1u);
    EXPECT_EQ(mechanics[0].ToString(), "Id: booster, EnableAfterLevel: 4");
}

TEST(RemoteData, ValuesThatDoNotFitTheirMembersAreRefused) {
    struct Case {
        const char* text;
    };
    // In order: a string, a fraction, a number above the 32-bit signed maximum of 2147483647, a
    // boolean, an array where an object is expected, and text that does not parse.
    for (const char* text :
         {R"({"FirstTrigger": "10"})", R"({"FirstTrigger": 2.5})", R"({"FirstTrigger": 3000000000})",
          R"({"FirstTrigger": true})", R"([1])", "not json"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(RemoteJsonReader::Read<RateUsRemoteData>(text), RemoteDataReadError);
    }
    // 1e300 fits a double but exceeds the float maximum of about 3.4e38.
    EXPECT_THROW(RemoteJsonReader::Read<ClientRemoteData>(R"({"BasePatience": 1e300})"), RemoteDataReadError);
    // A decimal point alone is no reason for refusal: 4.0 has no fractional part and reads as 4,
    // while 2.5 above is refused.
    EXPECT_EQ(RemoteJsonReader::Read<RateUsRemoteData>(R"({"FirstTrigger": 4.0})").FirstTrigger, 4);
}
