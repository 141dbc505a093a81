// Workstation data sets read from a real bundle, their typed stats, and remote overrides.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/core/Log.h"
#include "game/level/workstations/WorkstationTestSupport.h"
#include "level/workstations/WorkstationRemoteOverride.h"

using namespace workstations_test;
using engine::LogCapture;

namespace {

std::vector<std::string> Keys(const std::vector<const WorkstationStat*>& stats) {
    std::vector<std::string> keys;
    // A stat without data becomes "?" instead of being dropped, so positions and length still
    // match the list that was passed in.
    for (const auto* stat : stats) keys.push_back(stat->Data() ? stat->Data()->Key() : "?");
    return keys;
}

// "gems 0, coins 500" for a cost.
std::string Text(const Cost& cost) {
    std::string text;
    // Entries appear in stored order, so expected texts must name the currencies in that order,
    // gems before coins where both are present.
    for (const auto& entry : cost.CostData()) {
        if (!text.empty()) text += ", ";
        text += (entry.Currency ? entry.Currency->Id() : "?") + " " + std::to_string(entry.Cost);
    }
    return text;
}

}  // namespace

TEST(WorkstationDataSetLookup, OutOfRangeLevelsLogTheirLineAndGiveTheLastEntry) {
    FixtureBundle bundle;
    auto grooming = bundle.Set("Grooming");
    ASSERT_TRUE(grooming);
    EXPECT_EQ(grooming->Id(), "grooming");
    // The highest level is an index: levels 0 to 3 make four entries, which is why the log lines
    // below count against 4.
    EXPECT_EQ(grooming->MaxLevel(), 3);
    struct Case {
        int level;
        // Index into Datas() of the entry that must come back. A negative level is expected to
        // give the last entry as well, not the first.
        int expected;
        const char* line;  // nullptr: nothing logged
    };
    for (const Case& c :
         {Case{2, 2, nullptr}, Case{5, 3, "'Grooming': out of range workstation data requested (5/4)"},
          Case{-1, 3, "'Grooming': out of range workstation data requested (-1/4)"}}) {
        // Opened anew for each case, so a line logged by an earlier case cannot satisfy or spoil
        // this one.
        LogCapture log;
        EXPECT_EQ(grooming->GetWorkstationData(c.level),
                  grooming->Datas()[static_cast<size_t>(c.expected)].get())
            << c.level;
        if (c.line) {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.line)) << c.level;
        } else {
            EXPECT_TRUE(log.Entries().empty()) << c.level;
        }
    }
    LogCapture log;
    // With no entries there is no last one to fall back on, so the result is null and callers must
    // allow for it. The log shows the name, "Empty", not the id.
    WorkstationDataSet empty("empty", {}, "Empty");
    EXPECT_EQ(empty.GetWorkstationData(0), nullptr);
    EXPECT_TRUE(log.Contains("'Empty': out of range workstation data requested (0/0)"));
}

TEST(WorkstationDataSetLookup, DefaultsSlotsAndCushionSlotsFollowTheirRules) {
    EXPECT_EQ(WorkstationDataSet().Id(), "some_workstation");
    WorkstationData data;
    EXPECT_EQ(data.DeliveryTimeSeconds(), 10);
    EXPECT_EQ(data.Slots(), 1);
    // Zero and negative counts both read back as 1: a plain workstation has at least one slot.
    data.SetSlotsStat(0);
    EXPECT_EQ(data.Slots(), 1);
    data.SetSlotsStat(-3);
    EXPECT_EQ(data.Slots(), 1);
    EXPECT_FLOAT_EQ(MultiplierStat().Multiplier(), 0.5f);

    FixtureBundle bundle;
    auto* cushion = bundle.Level<CushionData>("Cushion", 0);
    ASSERT_TRUE(cushion);
    EXPECT_EQ(cushion->GetSlots(CushionData::CushionType::Default), 1);
    // A cushion type that is not listed has no slots at all, unlike a listed one, for which 1 is
    // the least.
    EXPECT_EQ(cushion->GetSlots(CushionData::CushionType::Bird), 0);
    // Type 1 is Rodent. Its 0 slots are raised to 1, while Default drops to 0 because the remote
    // list replaces the whole designer list.
    cushion->ApplyRemoteJson(nlohmann::json::parse(R"({"CushionTypeList":[{"Type":1,"Slots":0}]})"),
                             "cushion");
    EXPECT_EQ(cushion->GetSlots(CushionData::CushionType::Rodent), 1);
    EXPECT_EQ(cushion->GetSlots(CushionData::CushionType::Default), 0);
}

TEST(WorkstationStats, RatiosTextsAndEqualityAsATable) {
    // Attached to decay further down, to show that a converted stat keeps its data.
    const WorkstationStatData key("service_duration", false, "icon_clock");
    const DurationStat four(4), six(6), eight(8), nine(9), three(3);
    const IntStat zero(0), five(5), ten(10), three_i(3);
    const MultiplierStat half(0.5f), threeQuarters(0.75f), one(1.f);
    const CostStat cost(12, CurrencyProvider::Find("coins")), costThree(3, CurrencyProvider::Find("gems"));
    const PercentageStat pct(35);
    struct Ratio {
        const WorkstationStat& value;
        const WorkstationStat* min;
        const WorkstationStat* max;
        // The place of the value between min and max, limited to 0 to 1: 6 between 4 and 8 gives
        // (6 - 4) / (8 - 4) = 0.5, 9 gives 1 and 3 gives 0. An empty range gives 0, and so do
        // bounds of another kind, such as an int minimum for a duration. A cost counts as an int,
        // so 12 against 0 to 10 is cut to 1.
        float expected;
    };
    for (const Ratio& r :
         {Ratio{six, &four, &eight, 0.5f}, Ratio{nine, &four, &eight, 1.f}, Ratio{three, &four, &eight, 0.f},
          Ratio{six, &four, &four, 0.f}, Ratio{six, &zero, &eight, 0.f}, Ratio{five, &zero, &ten, 0.5f},
          Ratio{cost, &zero, &ten, 1.f}, Ratio{five, &zero, &cost, 5.f / 12.f},
          Ratio{threeQuarters, &half, &one, 0.5f}, Ratio{threeQuarters, &four, &eight, 0.f}}) {
        EXPECT_FLOAT_EQ(r.value.GetRatio(r.min, r.max), r.expected) << r.value.ToString();
    }
    struct TextCase {
        const WorkstationStat& stat;
        std::string text;
    };
    for (const TextCase& t :
         {TextCase{five, "5"}, TextCase{pct, "35%"}, TextCase{DurationStat(4.5f), "4.5s"},
          TextCase{one, "x1"}, TextCase{MultiplierStat(1.25f), "x1.25"},
          TextCase{cost, "12 <sprite name=\"" + CurrencyProvider::Find("coins")->Icon() + "\">"}}) {
        // Numbers are written without trailing zeros, so a multiplier of 1 reads "x1" while 1.25
        // keeps its decimals.
        EXPECT_EQ(t.stat.ToString(), t.text);
    }
    EXPECT_EQ(cost.ToStringWithoutIcon(), "12");
    EXPECT_TRUE(three_i.Equals(costThree));  // a cost is an int stat
    EXPECT_TRUE(costThree.Equals(three_i));
    EXPECT_FALSE(three_i.Equals(three));  // a duration is another kind
    EXPECT_FALSE(six.Equals(four));
    // Equality goes by kind and value; two separate objects of 6 seconds are equal.
    EXPECT_TRUE(six.Equals(DurationStat(6)));

    const MultiplierStat decay(0.35f, &key), negative(-0.2f);
    // The multiplier is turned into a whole percentage: 0.35 becomes 35.
    auto converted = PercentageStat::ConvertToPercentageStat(&decay);
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->Stat(), 35);
    EXPECT_EQ(converted->ToString(), "35%");
    // The same data pointer is carried over, so the percentage answers to the same key as the
    // multiplier it came from.
    EXPECT_EQ(converted->Data(), &key);
    // The sign is dropped: -0.2 becomes 20.
    EXPECT_EQ(PercentageStat::ConvertToPercentageStat(&negative)->Stat(), 20);
    // Only a multiplier has a percentage form here; an int stat gives null, which a caller has to
    // check before use.
    EXPECT_EQ(PercentageStat::ConvertToPercentageStat(&five), nullptr);
}

TEST(WorkstationStats, StatsListsFollowTheKindAndAreLookedUpByKey) {
    FixtureBundle bundle;
    auto grooming = bundle.Set("Grooming");
    auto* level0 = bundle.Level<GroomingData>("Grooming", 0);
    ASSERT_TRUE(level0);
    // The order is part of the check, since Keys keeps the order of the list.
    EXPECT_EQ(Keys(level0->Stats()),
              (std::vector<std::string>{"slots", "service_cost", "service_duration", "patience_decay",
                                        "uses_before_dirty", "cleaning_duration"}));
    EXPECT_EQ(level0->GetStat("service_duration")->ToString(), "4s");
    EXPECT_EQ(level0->GetStat("service_cost")->ToString(),
              "5 <sprite name=\"" + CurrencyProvider::Find("coins")->Icon() + "\">");
    // An unknown key gives null and not an exception, so a lookup by key needs a null check.
    EXPECT_EQ(level0->GetStat("nothing"), nullptr);
    EXPECT_TRUE(grooming->Find("patience_decay")->IsHiddenStat());

    std::vector<const WorkstationStat*> stats;
    // Fills the caller's vector with the stats of level 2 for the requested keys. The service
    // duration is 3s there, against 4s at level 0 above.
    grooming->GetWorkstationStats(
        2, {grooming->Find("cleaning_duration"), grooming->Find("service_duration")}, stats);
    ASSERT_EQ(stats.size(), 2u);
    EXPECT_EQ(stats[0]->ToString(), "3s");
    EXPECT_EQ(stats[1]->ToString(), "3s");

    auto* cushion = bundle.Level<CushionData>("Cushion", 0);
    // Cushions list one slots stat per cushion type in place of the general "slots" entry, which
    // is why they are left out of the loop at the end.
    EXPECT_EQ(Keys(cushion->Stats()),
              (std::vector<std::string>{"default_slots", "rodent_slots", "patience_decay"}));
    EXPECT_EQ(cushion->PatienceDecayPercentage()->ToString(), "60%");
    // Comes after the percentage was first read, so it no longer reaches it. An override that
    // should show up there has to be applied before that first read.
    cushion->OverridePatienceDecayMultiplier(0.1f);
    EXPECT_EQ(cushion->PatienceDecayPercentage()->Stat(), 60);  // made once, on first use

    for (const char* name : {"Shower", "Esthetics", "Clinic", "Surgery", "Reception", "Shop", "Birdseed",
                             "Biscuit", "UtilityLocker", "PlayPen"}) {
        auto set = bundle.Set(name);
        ASSERT_TRUE(set) << name;
        // The kinds differ in what follows, but their lists all open with the slots stat.
        EXPECT_EQ(set->Datas()[0]->Stats().front()->Data()->Key(), "slots") << name;
    }
}

TEST(WorkstationRemoteData, EveryStationClassTakesItsMembersAndKeepsTheOthers) {
    struct Case {
        const char* set;
        const char* id;
        const char* json;
        // Receives the base class and casts to a reference, so a bundle that built the wrong class
        // throws std::bad_cast and fails the test instead of yielding a null pointer.
        std::function<void(WorkstationData&)> check;
    };
    const std::vector<Case> cases = {
        {"Reception", "reception", R"({"Slots":2})",
         [](WorkstationData& d) {
             auto& r = dynamic_cast<ReceptionData&>(d);
             EXPECT_EQ(r.Slots(), 2);
             EXPECT_EQ(r.DeliveryTimeSeconds(), 30);  // designer values stay
             EXPECT_EQ(Text(r.UpgradeCost()), "gems 0, coins 100");
             EXPECT_EQ(Text(r.InstantDeliveryCost()), "gems 2");
             EXPECT_FLOAT_EQ(r.ClientPatience(), 30.f);
             EXPECT_FLOAT_EQ(r.SmilePayMultiplier(), 1.f);
         }},
        {"Reception", "reception", R"({"slots":2,"SmilePayMultiplier":1.5,"ClientPatience":45})",
         [](WorkstationData& d) {
             auto& r = dynamic_cast<ReceptionData&>(d);
             EXPECT_EQ(r.Slots(), 1);  // member names are exact
             EXPECT_FLOAT_EQ(r.SmilePayMultiplier(), 1.5f);
             EXPECT_FLOAT_EQ(r.ClientPatience(), 45.f);
         }},
        {"Grooming", "grooming",
         R"({"UpgradeCostCoins":500,"UpgradeCostGems":0,"DeliveryTime":60,"ServiceDuration":6,"UsesBeforeGettingDirty":3,"CleaningDuration":2,"ServiceCost":9,"PatienceMultiplier":0.5})",
         [](WorkstationData& d) {
             auto& g = dynamic_cast<GroomingData&>(d);
             // The two cost members of the JSON end up in one cost with two entries; a zero amount
             // of gems is kept as an entry.
             EXPECT_EQ(Text(g.UpgradeCost()), "gems 0, coins 500");
             EXPECT_EQ(g.DeliveryTimeSeconds(), 60);
             EXPECT_FLOAT_EQ(g.ServiceDuration(), 6.f);
             EXPECT_EQ(g.UsesBeforeGettingDirty(), 3);
             EXPECT_FLOAT_EQ(g.CleaningDuration(), 2.f);
             EXPECT_EQ(g.Cost(), 9);
             EXPECT_FLOAT_EQ(g.PatienceMultiplier(), 0.5f);
             EXPECT_EQ(g.GetStat("service_duration")->ToString(), "6s");  // the same stat objects
         }},
        {"Shower", "shower", R"({"CleaningDuration":7})",
         [](WorkstationData& d) {
             auto& s = dynamic_cast<ShowerData&>(d);
             EXPECT_FLOAT_EQ(s.CleaningDuration(), 7.f);
             // The JSON names only the cleaning duration, so service duration and cost must still
             // be the designer's.
             EXPECT_FLOAT_EQ(s.ServiceDuration(), 4.f);
             EXPECT_EQ(s.Cost(), 5);
         }},
        {"Esthetics", "esthetics", R"({"ServiceCost":11})",
         [](WorkstationData& d) { EXPECT_EQ(dynamic_cast<EstheticsData&>(d).Cost(), 11); }},
        {"Clinic", "clinic", R"({"UsesBeforeGettingDirty":4})",
         [](WorkstationData& d) { EXPECT_EQ(dynamic_cast<ClinicData&>(d).UsesBeforeGettingDirty(), 4); }},
        {"Surgery", "surgery", R"({"RecuperationDuration":12,"ServiceDuration":9})",
         [](WorkstationData& d) {
             auto& s = dynamic_cast<SurgeryData&>(d);
             EXPECT_FLOAT_EQ(s.RecuperationDuration(), 12.f);
             EXPECT_FLOAT_EQ(s.ServiceDuration(), 9.f);
         }},
        {"Shop", "shop", R"({"ServiceCost":9,"UsesBeforeGettingEmpty":6,"SupplyDuration":3})",
         [](WorkstationData& d) {
             auto& s = dynamic_cast<ShopData&>(d);
             EXPECT_EQ(s.Cost(), 9);
             EXPECT_EQ(s.UsesBeforeGettingEmpty(), 6);
             EXPECT_FLOAT_EQ(s.SupplyDuration(), 3.f);
             EXPECT_FLOAT_EQ(s.ClientPatience(), 25.f);  // left out: the designer's
             EXPECT_FLOAT_EQ(s.ServiceDuration(), 2.5f);
         }},
        {"Shop", "shop", R"({"ClientPatience":40,"ServiceDuration":1.5})",
         [](WorkstationData& d) {
             auto& s = dynamic_cast<ShopData&>(d);
             EXPECT_FLOAT_EQ(s.ClientPatience(), 40.f);
             EXPECT_FLOAT_EQ(s.ServiceDuration(), 1.5f);
         }},
        {"Birdseed", "birdseed_station", R"({"ServiceCost":7})",
         [](WorkstationData& d) {
             auto& b = dynamic_cast<BirdseedData&>(d);
             EXPECT_EQ(b.Cost(), 7);
             EXPECT_EQ(b.BirdseedTemplate(), "Birdseed");
         }},
        {"Biscuit", "biscuit_station", R"({"ServiceCost":8,"InstantCostGems":9})",
         [](WorkstationData& d) {
             EXPECT_EQ(dynamic_cast<BiscuitData&>(d).Cost(), 8);
             EXPECT_EQ(Text(d.InstantDeliveryCost()), "gems 9");
         }},
        {"UtilityLocker", "utility_locker", R"({"Slots":3,"DeliveryTime":5})",
         [](WorkstationData& d) {
             EXPECT_EQ(d.Slots(), 3);
             EXPECT_EQ(d.DeliveryTimeSeconds(), 5);
             // The equipping duration is not in the JSON and keeps its designer value.
             EXPECT_FLOAT_EQ(dynamic_cast<UtilityLockerData&>(d).EquippingDuration(), 1.5f);
         }},
        {"Cushion", "cushion", R"({"PatienceDecayMultiplier":0.3,"CushionTypeList":[{"Type":1,"Slots":3}]})",
         [](WorkstationData& d) {
             auto& c = dynamic_cast<CushionData&>(d);
             EXPECT_FLOAT_EQ(c.PatienceDecayMultiplier(), 0.3f);
             // Leaves only this lambda when it fails, which is enough to protect the access to the
             // first element below.
             ASSERT_EQ(c.CushionTypes().size(), 1u);
             EXPECT_EQ(c.GetSlots(CushionData::CushionType::Rodent), 3);
             EXPECT_EQ(c.GetSlots(CushionData::CushionType::Default), 0);
             // The JSON carries just a type and a count, so the key must have been taken over from
             // the designer's entry for the same type.
             EXPECT_EQ(c.CushionTypes()[0].Slots->Data()->Key(), "rodent_slots");
         }},
    };
    for (const auto& c : cases) {
        // A failure inside a lambda points at the table, so the trace adds which set and which
        // JSON were being applied.
        SCOPED_TRACE(std::string(c.set) + " " + c.json);
        FixtureBundle fresh;  // every case starts from the designer values
        auto set = fresh.Set(c.set);
        ASSERT_TRUE(set);
        // Opened after the set is loaded, so the check for an empty log covers the override alone.
        LogCapture log;
        // Level 0 is changed in place: the check reads the same object that received the JSON.
        set->Datas()[0]->ApplyRemoteJson(nlohmann::json::parse(c.json), c.id);
        c.check(*set->Datas()[0]);
        EXPECT_TRUE(log.Entries().empty());
    }
}

TEST(WorkstationRemoteData, UnusableDurationsAndCountsAreRefusedWithALine) {
    FixtureBundle bundle;
    auto* shop = bundle.Level<ShopData>("Shop", 1);
    LogCapture log;
    // Refusal is per member. The patience of 0 and the duration of -1 are turned down and keep 25
    // and 2.5, while the cost of 4 from the same JSON is taken.
    shop->ApplyRemoteJson(
        nlohmann::json::parse(R"({"ClientPatience":0,"ServiceDuration":-1,"ServiceCost":4})"), "shop");
    EXPECT_FLOAT_EQ(shop->ClientPatience(), 25.f);
    EXPECT_FLOAT_EQ(shop->ServiceDuration(), 2.5f);
    EXPECT_EQ(shop->Cost(), 4);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "shop level 1: remote ClientPatience 0 refused"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "shop level 1: remote ServiceDuration -1 refused"));

    auto* reception = bundle.Level<ReceptionData>("Reception", 0);
    auto* grooming = bundle.Level<GroomingData>("Grooming", 0);
    // A delivery time below zero is refused like a duration, and the 30 seconds stay.
    reception->ApplyRemoteJson(nlohmann::json::parse(R"({"ClientPatience":-5,"DeliveryTime":-1})"),
                               "reception");
    grooming->ApplyRemoteJson(nlohmann::json::parse(R"({"ServiceDuration":0,"UpgradeCostCoins":-10})"),
                              "grooming");
    EXPECT_FLOAT_EQ(reception->ClientPatience(), 30.f);
    EXPECT_EQ(reception->DeliveryTimeSeconds(), 30);
    EXPECT_FLOAT_EQ(grooming->ServiceDuration(), 4.f);
    // The refused amount leaves the cost as it was, with its single entry; no gems entry is added
    // along the way.
    EXPECT_EQ(Text(grooming->UpgradeCost()), "coins 100");
    // Two refused members each for shop, reception and grooming: one line per member and none for
    // the accepted cost.
    EXPECT_EQ(log.Count("refused"), 6u);
}

TEST(WorkstationRemoteData, ACushionOverrideReplacesTheListAndRefusesTypesWithoutDesignerEntry) {
    FixtureBundle bundle;
    auto* cushion = bundle.Level<CushionData>("Cushion", 2);
    // The list holds pointers to the stat objects, not copies of their values.
    const auto before = cushion->Stats();  // built before the override
    const auto* oldDefault = before[0];
    cushion->ApplyRemoteJson(
        nlohmann::json::parse(R"({"CushionTypeList":[{"Type":1,"Slots":4},{"Type":0,"Slots":5}]})"),
        "cushion");
    // Slots are found by type and not by position: the JSON lists type 1 first and type 0 second.
    EXPECT_EQ(cushion->GetSlots(CushionData::CushionType::Default), 5);
    EXPECT_EQ(cushion->GetSlots(CushionData::CushionType::Rodent), 4);
    // The new list keeps the order of the JSON, so type 0 is at index 1, and it carries the
    // designer's key for that type.
    EXPECT_EQ(cushion->CushionTypes()[1].Slots->Data()->Key(), "default_slots");
    // Reads through a pointer taken before the override, so the replaced stat has to stay alive
    // after the list changed.
    EXPECT_EQ(oldDefault->ToString(), "2");  // the earlier list keeps showing the old value

    // Type 2 has no designer entry to take a key from. Unlike a bad duration, this rejects the
    // JSON as a whole.
    EXPECT_THROW(
        cushion->ApplyRemoteJson(
            nlohmann::json::parse(R"({"Slots":9,"CushionTypeList":[{"Type":2,"Slots":1}]})"), "cushion"),
        std::out_of_range);
    // The JSON also asked for 9 slots. That they are still 3 means the cushion types must be
    // checked before any member is stored.
    EXPECT_EQ(cushion->Slots(), 3);  // nothing of the refused override was taken
    EXPECT_EQ(cushion->GetSlots(CushionData::CushionType::Default), 5);
}

TEST(WorkstationRemoteData, APetShopPassSkipsAnUnknownStationAndBadValuesButAppliesTheRest) {
    FixtureBundle bundle;
    auto playPen = bundle.Set("PlayPen");
    auto grooming = bundle.Set("Grooming");
    auto shop = bundle.Set("Shop");
    // Shop number and level are padded to three digits and the first letter of the id is raised.
    // Only the first: "play_pen" appears as "Play_pen" in the keys below.
    EXPECT_EQ(WorkstationRemoteOverride::Key(1, "grooming", 0), "Shop_001_Grooming_000");
    const std::map<std::string, std::string> remote = {
        {"Shop_002_Play_pen_000", R"({"Slots":4})"},
        {"Shop_002_Grooming_000", R"({"ServiceDuration":7})"},
        {"Shop_002_Grooming_001", "{not json"},
        {"Shop_002_Grooming_002", R"({"ServiceCost":"a lot"})"},
        {"Shop_002_Grooming_003", R"({"ServiceCost":20})"},
        {"Shop_002_Shop_000", ""},
        {"Shop_002_Shop_001", R"({"ServiceCost":6})"},
    };
    LogCapture log;
    const int applied = WorkstationRemoteOverride::Apply(
        [&](const std::string& key) {
            auto it = remote.find(key);
            // An empty text is the answer for a key that has no value, so a missing key and a
            // stored empty string look the same to the pass.
            return it == remote.end() ? std::string() : it->second;
        },
        2, {playPen.get(), grooming.get(), shop.get()});
    // The three are levels 0 and 3 of grooming and level 1 of the shop. Refused, unreadable and
    // empty values are not counted.
    EXPECT_EQ(applied, 3);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Unexpected station Id: play_pen"));
    // The value for the play pen was well formed and asked for 4 slots, yet an unexpected station
    // is passed over entirely.
    EXPECT_EQ(playPen->Datas()[0]->Slots(), 1);
    EXPECT_FLOAT_EQ(dynamic_cast<GroomingData&>(*grooming->Datas()[0]).ServiceDuration(), 7.f);
    EXPECT_TRUE(log.Contains("The remote value 'Shop_002_Grooming_001' was not applied"));
    EXPECT_TRUE(log.Contains("The remote value 'Shop_002_Grooming_002' was not applied"));
    // Text where a number belongs leaves the old cost of 7 in place.
    EXPECT_EQ(dynamic_cast<GroomingData&>(*grooming->Datas()[2]).Cost(), 7);
    // Levels 1 and 2 failed before this one, so an error is confined to its own key and the pass
    // carries on with the next level.
    EXPECT_EQ(dynamic_cast<GroomingData&>(*grooming->Datas()[3]).Cost(), 20);
    // The empty value for level 0 changes nothing.
    EXPECT_EQ(dynamic_cast<ShopData&>(*shop->Datas()[0]).Cost(), 3);
    EXPECT_EQ(dynamic_cast<ShopData&>(*shop->Datas()[1]).Cost(), 6);
}
