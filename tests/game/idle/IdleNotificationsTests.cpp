// The map's local notifications through a recording notification service: the daily login
// reminders at noon and the lives' reminder for the moment they are full.
#include <gtest/gtest.h>

#include <map>

#include "IdleTestSupport.h"
#include "idle/IdleNotifications.h"
#include "idle/lives/LivesManager.h"
#include "services/notifications/game/INotifyService.h"
#include "services/notifications/game/NotificationEvent.h"

namespace {

using Voredude::Notification::NotificationData;
using Voredude::Notification::NotificationId;
using Voredude::Notification::NotificationStatus;

// Checks which local notifications the daily reminders and the lives manager schedule, and for
// when, by keeping them in a map instead of showing them. The recorder registers itself as the
// notification service when built and deregisters when destroyed, so each test creates it before
// the object that schedules. Scheduling stores a copy under the id and cancelling erases it, so
// the map holds just what is still pending. Time comes from fake clocks that the tests set or
// read.
class RecordingNotifications : public Voredude::Notification::INotifyService {
public:
    RecordingNotifications() { ServiceLocator::GameServices::RegisterService<INotifyService>(this); }
    ~RecordingNotifications() override { ServiceLocator::GameServices::DeregisterService<INotifyService>(); }
    void Setup() override {}
    void Register(Voredude::Notification::NotificationEvent&) override {}
    void Unregister(Voredude::Notification::NotificationEvent&) override {}
    bool AuthorizedNotifications() override { return true; }
    void ScheduleNotification(int id, const NotificationData& notification) override {
        // Scheduling an id again replaces its earlier entry, so only the latest version can be
        // checked.
        scheduled[id] = notification;
    }
    void ScheduleNotification(NotificationId id, const NotificationData& n) override {
        // Enum ids are cast to int, so both overloads share one map and either kind of cancel
        // finds the entry.
        ScheduleNotification(static_cast<int>(id), n);
    }
    void CancelNotification(NotificationId id) override { CancelNotification(static_cast<int>(id)); }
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

// The map is ordered by key, so the ids come out ascending and compare directly with a written
// list.
std::vector<int> Ids(const RecordingNotifications& n) {
    std::vector<int> ids;
    for (const auto& [id, data] : n.scheduled) ids.push_back(id);
    return ids;
}

}  // namespace

TEST(IdleNotifications, DailyRemindersAtNoonFromTodayWhileNoonIsAhead) {
    // 07:00 UTC with an offset of two hours makes 09:00 local, so today's noon is still ahead.
    engine::FakeClock clock(engine::DateTime(2024, 3, 4, 7, 0, 0, 0, engine::DateTimeKind::Utc),
                            engine::TimeSpan::FromHours(2));
    engine::ScopedClockOverride use(clock);
    RecordingNotifications notifications;
    // 09:00 local.
    Voredude::Idle::IdleNotifications daily;
    // Constructing the object is enough to schedule. The ids are 20 plus the number of days from
    // today, six days in all.
    EXPECT_EQ(Ids(notifications), (std::vector<int>{20, 21, 22, 23, 24, 25}));
    for (int day = 0; day < 6; ++day) {
        const auto fire = notifications.scheduled[20 + day].FireDate;
        EXPECT_EQ(fire.Day(), 4 + day);
        EXPECT_EQ(fire.Hour(), 12);
    }
    EXPECT_NE(notifications.scheduled[20].Title.find("🎁"), std::string::npos);
    // 15:00 local: today's noon is past.
    daily.CancelAll();
    clock.Advance(engine::TimeSpan::FromHours(6));
    daily.ScheduleAll();
    // Id 20 belongs to today and is left out, while the other days keep their ids. Without the
    // cancel before it, the morning's entry would still be in the map.
    EXPECT_EQ(Ids(notifications), (std::vector<int>{21, 22, 23, 24, 25}));
    // A game left running into the next day schedules from that day's noon.
    daily.CancelAll();
    clock.Advance(engine::TimeSpan::FromHours(12));  // 03:00 local, the 5th
    daily.ScheduleAll();
    // Id 20 now means the 5th: the ids count from the current day, not from the day the object was
    // built.
    EXPECT_EQ(notifications.scheduled[20].FireDate.Day(), 5);
    EXPECT_EQ(notifications.scheduled[25].FireDate.Day(), 10);
}

TEST(IdleNotifications, TheLivesReminderFollowsTheMomentTheLivesAreFull) {
    idle_test::IdleHarness idle;
    RecordingNotifications notifications;
    Voredude::Idle::Lives::LivesManager lives(std::make_shared<Voredude::Idle::Lives::LivesData>(5, 30));
    // Set up before the lives change, because the later calls go only to the save and the manager
    // has to follow them from there.
    lives.Setup(idle.Idle());
    idle.Idle().SetLives(3);
    idle.Idle().SetLivesReferenceTime(idle.Clock().UtcNow());
    // Asserted first, because the [] lookups below would insert an empty entry if the reminder
    // were missing.
    ASSERT_TRUE(notifications.scheduled.count(1));
    // Two of five lives are missing at 30 minutes each, so they are full 60 minutes after the
    // reference time, which is now.
    EXPECT_EQ(notifications.scheduled[1].FireDate, idle.Clock().Now() + engine::TimeSpan::FromMinutes(60));
    EXPECT_EQ(notifications.scheduled[1].Style, Voredude::Notification::NotificationStyle::MultipleLines);
    idle.Idle().SetLives(5);
    EXPECT_FALSE(notifications.scheduled.count(1)) << "cancelled at full lives";
}
