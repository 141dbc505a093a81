// The hotel's data and its guards: the slot payment, level lookup, remote tuning that keeps what
// a value leaves out, a notification per stay that is read in its own shop and none for a stay
// already checked out, and the guests that cannot be made (no free id, no template, no waypoint).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/GameServices.h"
#include "core/navigation/Waypoint.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "idle/hotel/HotelCheckInNotifications.h"
#include "idle/hotel/HotelData.h"
#include "idle/hotel/pets/HotelPetManager.h"
#include "idle/hotel/save/HotelSaveData.h"
#include "services/notifications/game/INotifyService.h"
#include "ui/idle/hotel/IdleHotelUI.h"

namespace {

namespace Hotel = Voredude::Idle::Hotel;
using Voredude::Notification::NotificationData;
using Voredude::Notification::NotificationId;
using Voredude::Notification::NotificationStatus;

// Keeps the scheduled notifications in a map by id, so a test can look up what is due and when. It
// is the registered notification service for as long as it lives, so it has to be created before
// the code that schedules and destroyed after it.
class RecordingNotifications : public Voredude::Notification::INotifyService {
public:
    RecordingNotifications() { ServiceLocator::GameServices::RegisterService<INotifyService>(this); }
    ~RecordingNotifications() override { ServiceLocator::GameServices::DeregisterService<INotifyService>(); }
    void Setup() override {}
    void Register(Voredude::Notification::NotificationEvent&) override {}
    void Unregister(Voredude::Notification::NotificationEvent&) override {}
    bool AuthorizedNotifications() override { return true; }
    void ScheduleNotification(int id, const NotificationData& notification) override {
        // A second notification with the same id replaces the first, so scheduling a stay again
        // leaves one entry for it.
        scheduled[id] = notification;
    }
    void ScheduleNotification(NotificationId id, const NotificationData& n) override {
        // Both kinds of id end up as int in the same map, so either overload finds and cancels
        // what the other one scheduled.
        ScheduleNotification(static_cast<int>(id), n);
    }
    void CancelNotification(NotificationId id) override { CancelNotification(static_cast<int>(id)); }
    // Erasing an id that is not there does nothing, so cancelling twice is harmless.
    void CancelNotification(int id) override { scheduled.erase(id); }
    engine::Task<bool> TryEnable(bool) override { return engine::FromResult(true); }
    NotificationStatus GetNotificationStatus(NotificationId) override { return NotificationStatus::Unknown; }
    NotificationStatus GetNotificationStatus(int) override { return NotificationStatus::Unknown; }
    void GetNotificationStatuses(const std::vector<NotificationId>&,
                                 std::vector<NotificationStatus>&) override {}
    void GetNotificationStatuses(const std::vector<int>&, std::vector<NotificationStatus>&) override {}
    void GetAllNotificationStatuses(std::map<int, NotificationStatus>&) override {}

    std::map<int, NotificationData> scheduled;
};

// Makes a shop with two slots and two levels. The arguments shape slot "_a", which both levels
// have; slot "_b" is fixed and comes with the second level.
std::shared_ptr<Hotel::HotelDataSet> DataSet(const std::string& shop, float minutes, int modifier,
                                             int bonus) {
    // The JSON library reads a braced list as an object when each element is a pair starting with
    // a string, and as an array otherwise. The brace depth therefore matters: one pair fewer
    // around a slot or a level changes the kind of value FromJson gets.
    const nlohmann::json data = {
        {"enabledAfterLevels", 3},
        {"petTemplates", {"Beagle"}},
        {"slots",
         {{{"slotId", shop + "_a"},
           {"petShopModifier", modifier},
           {"durationInMinutes", minutes},
           {"slotBonusCoins", bonus}},
          {{"slotId", shop + "_b"},
           {"petShopModifier", 0},
           {"durationInMinutes", 30},
           {"slotBonusCoins", 0}}}},
        {"levels",
         {{{"slots", {shop + "_a"}}, {"secondsBetweenEachClientSpawn", 600}},
          {{"slots", {shop + "_a", shop + "_b"}}, {"secondsBetweenEachClientSpawn", 480}}}}};
    return Hotel::HotelDataSet::FromJson(data);
}

// The check-in is a fixed 09:00 UTC, so expected end times can be worked out by hand: 60 minutes
// give 10:00 and 120 give 11:00.
Hotel::CheckInPtr Stay(const std::string& shop, const std::string& slot, uint8_t petId, uint8_t clientId,
                       const std::string& breed = "Beagle") {
    auto stay = std::make_shared<Hotel::CheckInData>();
    stay->PetShopKey = shop;
    stay->SlotId = slot;
    stay->Pet = {petId, breed, 0};
    stay->Client = {clientId, 0, 5};
    stay->CheckInDate = engine::DateTime(2026, 3, 2, 9, 0, 0, 0, engine::DateTimeKind::Utc);
    stay->LastTreatDate = stay->CheckInDate;
    return stay;
}

}  // namespace

TEST(HotelData, ASlotPaysItsMinutesTimesTheModifierPlusTheBonusTruncated) {
    struct Case {
        float minutes;
        int modifier, bonus, coins;
    };
    // A modifier of 0 does not cancel the minutes: 90 minutes without a bonus still pay 1 coin,
    // while 30 fall short of a whole coin and pay 0. Fractions are cut off and not rounded up.
    for (const Case& c : std::vector<Case>{{120, 1, 5, 8}, {90, 0, 0, 1}, {30, 0, 0, 0}, {60, 2, 20, 22}}) {
        Hotel::HotelSlot slot("s", c.modifier, c.minutes, c.bonus);
        EXPECT_EQ(slot.RewardCoins(), c.coins) << c.minutes << " minutes, modifier " << c.modifier;
    }
}

TEST(HotelData, LevelsFreeSlotsAndBadIndexes) {
    engine::LogCapture log;
    auto set = DataSet("shop", 60, 1, 0);
    ASSERT_EQ(set->Levels().size(), 2u);
    EXPECT_EQ(set->GetLevel(1)->SlotsCount(), 2);
    // A slot named by two levels is one object: a stay keeps it across an upgrade.
    EXPECT_EQ(set->GetLevel(0)->Slots()[0], set->GetLevel(1)->Slots()[0]);
    for (int bad : {-1, 2}) {
        // Below the range and just past its end both give the first level instead of failing, and
        // each logs the index next to the level count, here "(-1/2)" and "(2/2)".
        EXPECT_EQ(set->GetLevel(bad), set->GetLevel(0));
        EXPECT_TRUE(log.Contains("Level index out of range (" + std::to_string(bad) + "/2)"));
    }
    EXPECT_EQ(set->GetLevel(1)->TryGetSlotById("shop_b")->SlotId(), "shop_b");
    // Slot ids are matched with their case; an unknown id gives null and no error.
    EXPECT_EQ(set->GetLevel(1)->TryGetSlotById("Shop_B"), nullptr);
    // No slot is taken yet, so the first one in the level's order is the free one.
    EXPECT_EQ(set->GetLevel(1)->GetFreeSlot()->SlotId(), "shop_a");
    // A file naming a slot no level has, or a slot without a stay length, is refused by name.
    EXPECT_THROW(Hotel::HotelDataSet::FromJson({{"levels", {{{"slots", {"nowhere"}}}}}}), std::runtime_error);
    // Here the slot is named but has no duration, and reading the file fails at once instead of
    // giving a slot with no length.
    EXPECT_THROW(Hotel::HotelDataSet::FromJson({{"slots", {{{"slotId", "x"}}}}}), std::runtime_error);
}

// Each row gives one remote value to the first level and then checks both levels: the named field
// changes, the rest keeps the 600 seconds, one slot and 60 minutes from DataSet.
TEST(HotelData, ARemoteValueChangesOnlyTheFieldsItNames) {
    struct Case {
        const char* value;
        int interval;
        bool gemsPrice;
    };
    // Partial values keep the designer's other field; slot counts and stay lengths never change.
    for (const Case& c : std::vector<Case>{{R"({"UpgradeCostGems": 40})", 600, true},
                                           {R"({"SecondsBetweenEachClientSpawn": 90})", 90, false},
                                           {R"({"Slots": 5, "SecondsTillCheckOut": 10})", 600, false},
                                           {"not json", 600, false}}) {
        SCOPED_TRACE(c.value);
        engine::LogCapture log;
        auto set = DataSet("shop", 60, 1, 0);
        // Values are asked for by a key made of shop and level number, so shop 1 and level 0 give
        // "Shop_001_Hotel_000". The lookup has a value for that key alone, which is why the second
        // level must still show 480.
        const int tuned = set->ApplyRemoteData(1, [&](const std::string& key) {
            return key == "Shop_001_Hotel_000" ? std::string(c.value) : std::string();
        });
        EXPECT_EQ(set->GetLevel(0)->SecondsBetweenEachClientSpawn(), c.interval);
        EXPECT_EQ(set->GetLevel(1)->SecondsBetweenEachClientSpawn(), 480);
        EXPECT_EQ(set->GetLevel(0)->SlotsCount(), 1);
        EXPECT_FLOAT_EQ(set->GetLevel(0)->Slots()[0]->DurationInMinutes(), 60.0f);
        // A filled upgrade cost is expected just where the value names gems and ApplyRemoteData
        // returned something other than 0; in the other rows the cost stays empty.
        EXPECT_EQ(set->GetLevel(0)->UpgradeCost().CostData().empty(), !c.gemsPrice || tuned == 0);
        if (std::string(c.value) == "not json")
            EXPECT_TRUE(log.Contains("Shop_001_Hotel_000 cannot be read"));
    }
}

TEST(HotelNotifications, OneForEachStayAtItsEndReadInItsOwnShopAndNoneOnceCheckedOut) {
    RecordingNotifications notifications;
    auto here = DataSet("here", 60, 2, 20);
    auto there = DataSet("there", 120, 1, 5);
    Hotel::HotelSaveData save;
    // The group belongs to the shop "here" and its level. For a stay of another shop it asks the
    // function for that shop's level, which gives null for a shop it does not know.
    Hotel::HotelCheckInNotifications group(save, here->GetLevel(0), "here", [&](const std::string& key) {
        return key == "there" ? there->GetLevel(0) : nullptr;
    });
    // Pet and client ids differ on purpose: the notification id is 1000 plus the client id, so
    // client 17 gives 1017 and pet 1 plays no part in it.
    auto mine = Stay("here", "here_a", 1, 17);
    auto theirs = Stay("there", "there_a", 2, 18);
    // Adding the stay is enough to schedule it; ScheduleAll has not been called yet. The group has
    // to exist by now, as it reacts to the save module's change.
    save.Add(mine);
    ASSERT_EQ(notifications.scheduled.count(1017), 1u);
    EXPECT_EQ(notifications.scheduled[1017].FireDate,
              engine::Clock::Current().ToLocalTime(mine->CheckInDate.AddMinutes(60)));
    // Another shop's stay keeps its own slot's length (no "Could not find" error).
    engine::LogCapture log;
    save.Add(theirs);
    group.ScheduleAll();
    ASSERT_EQ(notifications.scheduled.count(1018), 1u);
    // The other shop's slot lasts 120 minutes, so this one is due at 11:00 UTC in local time. With
    // the 60 minutes of the group's own slot it would be 10:00.
    EXPECT_EQ(notifications.scheduled[1018].FireDate,
              engine::Clock::Current().ToLocalTime(theirs->CheckInDate.AddMinutes(120)));
    EXPECT_FALSE(log.Contains("Could not find Hotel Slot"));
    // A stay checked out leaves nothing scheduled, not even a notification already due.
    save.Remove(mine);
    EXPECT_EQ(notifications.scheduled.count(1017), 0u);
    // Scheduling everything again must not bring the notification back, which holds because the
    // stays are read from the save module and this one has left it.
    group.ScheduleAll();
    EXPECT_EQ(notifications.scheduled.count(1017), 0u);
    std::vector<int> ids;
    group.GetNotificationIds(ids);
    EXPECT_EQ(ids, std::vector<int>{1018});
}

TEST(HotelPets, AGuestThatCannotBeMadeIsLeftOutWithALogLine) {
    engine::Engine engine;
    engine::LogCapture log;
    int made = 0;
    auto* object = engine::GameObject::Create("Pets");
    auto* pets = object->AddComponent<Hotel::Pets::HotelPetManager>();
    pets->_availablePetTemplates = {"Beagle"};
    // Counts the attempts to make a pet. The count has to stay 0 through the whole test, so a
    // refused guest is turned away before anything is created.
    pets->_instantiate = [&](Voredude::Gameplay::Pets::PetBreed&, engine::Vector3) {
        ++made;
        return static_cast<Hotel::Pets::HotelPet*>(nullptr);
    };
    // This guest has two things wrong at first, no waypoint and an unknown breed. The first Setup
    // reports the waypoint; once a waypoint exists, the second one gets as far as the breed.
    Hotel::HotelSaveData save({Stay("shop", "a", 1, 1, "Unicorn")});
    // A hotel without waypoints shows no restored guest, and says so.
    pets->Setup("shop", &save, nullptr);
    EXPECT_TRUE(log.Contains("has no waypoint: the guest HotelPet 1 is not shown"));
    // A stored breed without a template here is skipped, not made from nothing.
    auto* point = engine::GameObject::Create("Waypoint");
    pets->_waypointReferences = {point->AddComponent<Voredude::Waypoint>()};
    // Setup runs again on the same manager and goes through the stored stays anew.
    pets->Setup("shop", &save, nullptr);
    EXPECT_TRUE(
        log.Contains("No hotel pet template has the breed 'Unicorn': the guest HotelPet 1 is not shown"));
    EXPECT_EQ(made, 0);
    // Every id from 0 to 254 taken by a stay: no new guest is drawn with a used id.
    std::vector<Hotel::CheckInPtr> full;
    // The stays belong to another shop, yet their pet ids count as taken here too. Id 255 is not
    // in the list, and still no pet is made, so 255 is not given out as an id.
    for (int id = 0; id < 255; ++id)
        full.push_back(Stay("other", "a", static_cast<uint8_t>(id), static_cast<uint8_t>(id)));
    Hotel::HotelSaveData taken(full);
    pets->Setup("shop", &taken, nullptr);
    EXPECT_EQ(pets->CreateRandomPet(), nullptr);
    EXPECT_TRUE(log.Contains("No free hotel pet id is left: no new guest is made"));
    EXPECT_EQ(made, 0);
    engine::GameObject::Destroy(object);
    engine::GameObject::Destroy(point);
}

TEST(HotelHud, ASlotsTimerShowsHoursOnlyFromAFullHourLeft) {
    struct Case {
        double seconds;
        const char* text;
    };
    // The first two rows lie on either side of the hour: 3600 seconds show three parts, 3599 just
    // two. 7322 is 2 x 3600 + 2 x 60 + 2. Time already run out shows as zero without a minus sign,
    // and 90000 seconds stay 25 hours instead of turning into a day.
    for (const Case& c : std::vector<Case>{{3600, "01:00:00"},
                                           {3599, "59:59"},
                                           {7322, "02:02:02"},
                                           {5, "00:05"},
                                           {-30, "00:00"},
                                           {90000, "25:00:00"}})
        EXPECT_EQ(Voredude::Idle::UI::HotelSlotUI::TimerText(c.seconds), c.text) << c.seconds;
}
