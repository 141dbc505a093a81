// The notification library over the device stand-in, and the game's notification service with
// its groups, switch and save module.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/GameServices.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/sdk/Notifications.h"
#include "game/persistence/PersistenceTestSupport.h"
#include "services/notifications/NotificationService.h"
#include "services/notifications/game/NotificationEvent.h"
#include "services/notifications/game/NotificationSaveData.h"
#include "services/notifications/game/NotificationService.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;
using engine::sdk::AuthorizationStatus;
using ServiceLocator::GameServices;
using ZizivodiVuruv::Notifications::INotificationService;
using ZizivodiVuruv::Notifications::NotificationAuthorizationStatus;
using Library = ZizivodiVuruv::Notifications::NotificationService;
using namespace Voredude::Notification;

// These tests drive the notification library and the game service built on it, then read the
// result back from one process-wide simulated device: its scheduled list, cancelled ids, channels
// and permission request count. The fixture pins the clock to a fixed noon, so a test controls
// time by advancing the clock and gives queued work a chance to run by running engine frames; the
// two are separate, and several tests rely on that. StartGameService must come before a group is
// created or the service is used. The last test needs no fixture and covers how the on/off switch
// is loaded and saved.
engine::sdk::Notifications& Device() {
    return engine::sdk::Notifications::Instance();
}

// Every fire time is an offset from this instant, so expected values can be written out in full:
// AddHours(1) becomes 13:00:00Z in the record file.
const DateTime kNoon(2024, 5, 1, 12, 0, 0, 0, DateTimeKind::Utc);

class Notifications : public ::testing::Test {
protected:
    // The body runs after the members are built, so the device is reset with the temporary folder
    // and the fake clock already in place. The device is a shared instance, and without a reset at
    // both ends the schedules and counts of one test would leak into the next.
    Notifications() : clock_(kNoon) { Device().Reset(); }
    // The service locator was given plain pointers to objects this fixture owns. The destructor
    // body runs before the members are destroyed, so both registrations are gone before the
    // service and the library are. Tests that never start the game service come through here too,
    // with nothing registered.
    ~Notifications() override {
        GameServices::DeregisterService<INotifyService>();
        GameServices::DeregisterService<INotificationService>();
        Device().Reset();
    }

    // Expects the creation task to be complete as soon as Create returns, with no frame run. The
    // library is moved out of the task's result, so the caller becomes its owner.
    std::unique_ptr<Library> MakeLibrary(bool ask = false) {
        auto create =
            Library::Create("Main", "Main", "Default notification channel for in game actions", ask);
        EXPECT_TRUE(create.IsCompleted());
        return std::move(create.Result());
    }

    // The game service over a library, registered as start-up registers them.
    void StartGameService() {
        // The library is registered before the service is built and set up. A second call in the
        // same test replaces both objects and registers the new ones.
        library_ = MakeLibrary();
        GameServices::RegisterService<INotificationService>(library_.get());
        // The service gets the address of the fixture's own save module, so a test that changes
        // module_ changes the switch the service reads, and a switch made through the service
        // shows up in module_.
        service_ = std::make_unique<NotificationService>([this] { return &module_; });
        service_->Setup();
        GameServices::RegisterService<INotifyService>(service_.get());
    }

    // Returns the whole record file as text, or an empty string when the file does not exist.
    std::string Record() const {
        std::ifstream in(folder_.File(engine::sdk::Notifications::RecordFile));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The order of these members matters, because they are destroyed in reverse. The service goes
    // before the module and the library it uses, the library before the engine, and the clock
    // override before the clock it refers to. The folder outlives them all.
    persistence_test::ScopedDataFolder folder_;
    engine::FakeClock clock_;
    engine::ScopedClockOverride clockOverride_{clock_};
    engine::Engine engine_;
    std::unique_ptr<Library> library_;
    NotificationSaveData module_{true};
    std::unique_ptr<NotificationService> service_;
};

// A group as the features make them: it schedules its ids with a fire time an hour ahead.
class TestGroup : public NotificationEvent {
public:
    explicit TestGroup(std::vector<int> ids) : ids_(std::move(ids)) {}
    // Counts the call even when the service then refuses to schedule, so a test can tell "the
    // group was asked" from "the device received something".
    void ScheduleAll() override {
        ++schedules;
        for (int id : ids_)
            NotifyService()->ScheduleNotification(id,
                                                  {"Title " + std::to_string(id), "Text", kNoon.AddHours(1)});
    }
    void CancelAll() override {
        ++cancels;
        for (int id : ids_) NotifyService()->CancelNotification(id);
    }
    // Appends without clearing, so the ids of several groups can be gathered in one vector.
    void GetNotificationIds(std::vector<int>& ids) override {
        ids.insert(ids.end(), ids_.begin(), ids_.end());
    }
    std::string Say(const std::string& entry) { return Text(entry); }
    int schedules = 0;
    int cancels = 0;

private:
    std::vector<int> ids_;
};

// The answer never arrives in any case here, yet MakeLibrary still expects a completed task, which
// proves that creation does not wait for the player. Only the pair of NotDetermined and ask = true
// leads to a request.
TEST_F(Notifications, CreateRegistersTheChannelAndAsksOnlyWhenNeverAskedWithoutWaitingForTheAnswer) {
    struct Case {
        const char* name;
        AuthorizationStatus before;
        bool ask;
        int requests;
    };
    const Case cases[] = {
        {"never asked, asking", AuthorizationStatus::NotDetermined, true, 1},
        {"never asked, not asking", AuthorizationStatus::NotDetermined, false, 0},
        {"allowed", AuthorizationStatus::Authorized, true, 0},
        {"denied", AuthorizationStatus::Denied, true, 0},
        {"don't ask again", AuthorizationStatus::DeniedDontAskAgain, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds its own library, so the device is cleared first; otherwise the request
        // count and the channels would add up over the cases.
        Device().Reset();
        Device().SetAuthorization(c.before);
        Device().SetAuthorizationDelayMs(std::nullopt);  // the player never answers
        auto library = MakeLibrary(c.ask);
        ASSERT_TRUE(library);
        EXPECT_EQ(Device().AuthorizationRequestCount(), c.requests);
        ASSERT_EQ(Device().Channels().size(), 1u);
        EXPECT_EQ(Device().Channels()[0].id, "Main");
        EXPECT_EQ(Device().Channels()[0].importance, 3);
        EXPECT_EQ(Device().Channels()[0].lockScreenVisibility, 0);
    }
}

TEST_F(Notifications, PermissionIsReadAsTheLibrarySpellsIt) {
    auto library = MakeLibrary();
    const std::pair<AuthorizationStatus, NotificationAuthorizationStatus> cases[] = {
        {AuthorizationStatus::NotDetermined, NotificationAuthorizationStatus::NotRequested},
        {AuthorizationStatus::Authorized, NotificationAuthorizationStatus::Allowed},
        {AuthorizationStatus::Denied, NotificationAuthorizationStatus::Denied},
        {AuthorizationStatus::DeniedDontAskAgain, NotificationAuthorizationStatus::DeniedDontAskAgain},
    };
    // One library serves all four cases while the device changes underneath it, so the status has
    // to be read from the device on each call and not remembered from creation.
    for (auto [device, read] : cases) {
        Device().SetAuthorization(device);
        EXPECT_EQ(library->GetAuthorizationStatus(), read);
    }
    // A request still pending reads as not requested.
    Device().SetAuthorization(AuthorizationStatus::NotDetermined);
    Device().SetAuthorizationDelayMs(std::nullopt);
    auto request = library->RequestAuthorization();
    engine_.RunFrames(3);
    EXPECT_FALSE(request.IsCompleted());
    EXPECT_EQ(library->GetAuthorizationStatus(), NotificationAuthorizationStatus::NotRequested);
}

// Follows id 1 through its life. The library reports the raw status 1 while the notification is
// pending and 2 once its fire time has passed, and that status decides whether a second call
// updates the entry or cancels it and sends a new one.
TEST_F(Notifications, SchedulingSendsANewIdUpdatesAPendingOneAndReplacesADeliveredOne) {
    auto library = MakeLibrary();
    library->SetLocalNotification(1, "Lives", "full", kNoon.AddHours(2), "", "", 0);
    ASSERT_EQ(Device().Scheduled().size(), 1u);
    EXPECT_EQ(library->GetNotificationsStatus({1}).at(1), 1);

    // Pending: updated in place, not cancelled.
    library->SetLocalNotification(1, "Lives", "full again", kNoon.AddHours(3), "", "", 2);
    ASSERT_EQ(Device().Scheduled().size(), 1u);
    EXPECT_EQ(Device().Scheduled()[0].text, "full again");
    EXPECT_EQ(Device().Scheduled()[0].style, 2);
    EXPECT_TRUE(Device().CancelledIds().empty());

    // Delivered: cancelled, then sent anew under the same id.
    clock_.Advance(TimeSpan::FromHours(4));
    EXPECT_EQ(library->GetNotificationsStatus({1}).at(1), 2);
    library->SetLocalNotification(1, "Lives", "third", kNoon.AddHours(6), "", "", 0);
    EXPECT_EQ(Device().CancelledIds(), std::vector<int>{1});
    ASSERT_EQ(Device().Scheduled().size(), 1u);
    EXPECT_EQ(library->GetNotificationsStatus({1}).at(1), 1);
    EXPECT_TRUE(Device().Scheduled()[0].autoCancel);
    EXPECT_EQ(Device().Scheduled()[0].channelId, "Main");
}

// Due at 12:00:01, the notification survives the first two frames. After the clock moves on by two
// seconds, the next frames find it due and cancel it, which is why its id appears among the
// cancelled ones.
TEST_F(Notifications, ANotificationComingDueWhileTheGameRunsLeavesTheTray) {
    auto library = MakeLibrary();
    library->SetLocalNotification(10, "Come back", "", kNoon.AddSeconds(1), "", "", 0);
    engine_.RunFrames(2);
    EXPECT_EQ(Device().Scheduled().size(), 1u);
    clock_.Advance(TimeSpan::FromSeconds(2));
    engine_.RunFrames(2);
    EXPECT_TRUE(Device().Scheduled().empty());
    EXPECT_EQ(Device().CancelledIds(), std::vector<int>{10});
}

TEST_F(Notifications, AnOldDevicePostsNothingAndReportsNoStatus) {
    // The level has to be set before the library is created, because creation is when the channel
    // is registered. Android has notification channels from API level 26 on, so level 24 has none.
    Device().SetSdkLevel(24);
    auto library = MakeLibrary(true);
    EXPECT_TRUE(Device().Channels().empty());
    library->SetLocalNotification(1, "Lives", "full", kNoon.AddHours(1), "", "", 0);
    EXPECT_TRUE(Device().Scheduled().empty());
    EXPECT_TRUE(library->GetNotificationsStatus({1, 2}).empty());
    // Permission can still be asked and read.
    EXPECT_EQ(Device().AuthorizationRequestCount(), 1);
    EXPECT_EQ(library->GetAuthorizationStatus(), NotificationAuthorizationStatus::Allowed);
}

// The switch starts on, so the first call is refused because of its id alone.
TEST_F(Notifications, TheServiceSchedulesOnlyWhileSwitchedOnAndNeverIdZero) {
    StartGameService();
    service_->ScheduleNotification(NotificationId::None, {"none", "", kNoon.AddHours(1)});
    EXPECT_TRUE(Device().Scheduled().empty());
    service_->ScheduleNotification(NotificationId::Lives, {"Lives", "full", kNoon.AddHours(1)});
    ASSERT_EQ(Device().Scheduled().size(), 1u);
    EXPECT_EQ(Device().Scheduled()[0].id, 1);

    // Changes the save module directly instead of going through TryEnable, so no group is told to
    // cancel. The one entry still counted after the refused LoginBonus call is therefore the
    // earlier Lives notification.
    module_.SetEnabled(false);
    EXPECT_FALSE(service_->ShouldScheduleNotifications());
    service_->ScheduleNotification(NotificationId::LoginBonus, {"Bonus", "", kNoon.AddHours(1)});
    EXPECT_EQ(Device().Scheduled().size(), 1u);
    // Cancelling works while switched off.
    service_->CancelNotification(NotificationId::Lives);
    EXPECT_TRUE(Device().Scheduled().empty());
}

// Switching on makes each group cancel first and then schedule, which avoids leftovers from
// before; switching off only cancels. That is why the lives group ends with two cancels but one
// schedule.
TEST_F(Notifications, SwitchingRecreatesOrCancelsEveryGroupsNotifications) {
    StartGameService();
    TestGroup lives({1});
    TestGroup hotel({1000, 1007});
    module_.SetEnabled(false);
    // With permission already given nothing has to be asked, so TryEnable completes within the
    // call and the test needs no frames.
    Device().SetAuthorization(AuthorizationStatus::Authorized);

    auto on = service_->TryEnable(true);
    ASSERT_TRUE(on.IsCompleted());
    EXPECT_TRUE(on.Result());
    EXPECT_TRUE(module_.IsEnabled());
    EXPECT_EQ(lives.cancels, 1);
    EXPECT_EQ(lives.schedules, 1);
    EXPECT_EQ(hotel.schedules, 1);
    // One id from the first group and two from the second.
    EXPECT_EQ(Device().Scheduled().size(), 3u);

    auto off = service_->TryEnable(false);
    ASSERT_TRUE(off.IsCompleted());
    EXPECT_TRUE(off.Result());
    EXPECT_FALSE(module_.IsEnabled());
    EXPECT_EQ(lives.cancels, 2);
    EXPECT_EQ(lives.schedules, 1);
    EXPECT_TRUE(Device().Scheduled().empty());
    // A group may still be asked to schedule while the switch is off; the service drops the
    // request, so groups need no check of their own.
    lives.ScheduleAll();
    EXPECT_TRUE(Device().Scheduled().empty());
}

// Unlike library creation, which asks only a player who was never asked, switching on also asks
// again after a plain denial. Only "don't ask again" rules a request out, and then the result is
// false and the switch stays off.
TEST_F(Notifications, TryEnableAsksOnlyWhenThePlayerMayStillBeAsked) {
    struct Case {
        const char* name;
        AuthorizationStatus before;
        AuthorizationStatus answer;
        bool enable;
        bool result;
        int requests;
        bool enabledAfter;
    };
    const Case cases[] = {
        {"allowed", AuthorizationStatus::Authorized, AuthorizationStatus::Authorized, true, true, 0, true},
        {"denied, then allows", AuthorizationStatus::Denied, AuthorizationStatus::Authorized, true, true, 1,
         true},
        {"denied, refuses again", AuthorizationStatus::Denied, AuthorizationStatus::Denied, true, false, 1,
         false},
        {"never asked, allows", AuthorizationStatus::NotDetermined, AuthorizationStatus::Authorized, true,
         true, 1, true},
        {"don't ask again", AuthorizationStatus::DeniedDontAskAgain, AuthorizationStatus::Authorized, true,
         false, 0, false},
        // Switching off needs no permission and asks nothing.
        {"off while denied", AuthorizationStatus::Denied, AuthorizationStatus::Denied, false, true, 0, false},
        {"off, don't ask again", AuthorizationStatus::DeniedDontAskAgain, AuthorizationStatus::Denied, false,
         true, 0, false},
    };
    StartGameService();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Device().SetAuthorization(c.before);
        Device().SetAuthorizationAnswer(c.answer);
        // The device is not reset between the cases, so requests are counted as a difference from
        // this value.
        const int before = Device().AuthorizationRequestCount();
        // Starts from the opposite of the wanted state. A successful case therefore has to change
        // the switch, and a refused one has to leave it as it was.
        module_.SetEnabled(!c.enable);
        auto result = service_->TryEnable(c.enable);
        engine_.RunFrames(2);
        ASSERT_TRUE(result.IsCompleted());
        EXPECT_EQ(result.Result(), c.result);
        EXPECT_EQ(Device().AuthorizationRequestCount() - before, c.requests);
        EXPECT_EQ(module_.IsEnabled(), c.enabledAfter);
    }
}

TEST_F(Notifications, CancellingLeavesAShownNotificationAndTakesOutEveryOtherOne) {
    StartGameService();
    service_->ScheduleNotification(NotificationId::Lives, {"Lives", "full", kNoon.AddHours(1)});
    service_->ScheduleNotification(NotificationId::LoginBonus, {"Bonus", "ready", kNoon.AddMinutes(1)});
    // It is now 12:02: the bonus was due at 12:01 and Lives is due at 13:00. No frame runs, so the
    // library does not clear the shown bonus itself, and what remains is decided by the two cancel
    // calls.
    clock_.Advance(TimeSpan::FromMinutes(2));  // the bonus reminder has been shown
    service_->CancelNotification(NotificationId::LoginBonus);
    service_->CancelNotification(NotificationId::Lives);
    ASSERT_EQ(Device().Scheduled().size(), 1u);
    EXPECT_EQ(Device().Scheduled()[0].id, 20);

    // A device that cannot tell the status: the pending reminder is still cancelled.
    service_->ScheduleNotification(NotificationId::Out24Hours, {"Miss you", "", kNoon.AddDays(1)});
    Device().SetStatusUnavailable(true);
    EXPECT_EQ(service_->GetNotificationStatus(NotificationId::Out24Hours), NotificationStatus::Unknown);
    service_->CancelNotification(NotificationId::Out24Hours);
    // Status reports come back only for the check. NotFound then shows that the cancel really
    // reached the device while the status was unknown.
    Device().SetStatusUnavailable(false);
    EXPECT_EQ(service_->GetNotificationStatus(NotificationId::Out24Hours), NotificationStatus::NotFound);
}

TEST_F(Notifications, StatusesOfEveryGroupAndOfIdsAnOldDeviceDoesNotReport) {
    StartGameService();
    TestGroup lives({1});
    TestGroup upgrades({45, 52});
    // Only the first group schedules. The ids 45 and 52 must still appear in the result, as
    // NotFound, because the service asks each registered group for its ids and not the device for
    // its list.
    lives.ScheduleAll();
    std::map<int, NotificationStatus> all;
    service_->GetAllNotificationStatuses(all);
    EXPECT_EQ(all, (std::map<int, NotificationStatus>{{1, NotificationStatus::Scheduled},
                                                      {45, NotificationStatus::NotFound},
                                                      {52, NotificationStatus::NotFound}}));

    // An old device answers nothing: the single form counts it shown, the list forms unknown.
    Device().Reset();
    Device().SetSdkLevel(24);
    StartGameService();
    TestGroup old({1, 10});
    EXPECT_EQ(service_->GetNotificationStatus(1), NotificationStatus::Delivered);
    std::vector<NotificationStatus> statuses;
    service_->GetNotificationStatuses(
        std::vector<NotificationId>{NotificationId::Lives, NotificationId::Out24Hours}, statuses);
    EXPECT_EQ(statuses,
              (std::vector<NotificationStatus>{NotificationStatus::Unknown, NotificationStatus::Unknown}));
    all.clear();
    service_->GetAllNotificationStatuses(all);
    EXPECT_EQ(all.at(10), NotificationStatus::Unknown);
}

TEST_F(Notifications, AGroupRegistersWhileItLivesAndAMissingTextShowsItsKey) {
    StartGameService();
    std::map<int, NotificationStatus> all;
    {
        TestGroup group({1});
        service_->GetAllNotificationStatuses(all);
        EXPECT_EQ(all.size(), 1u);
        engine::LogCapture log;
        EXPECT_EQ(group.Say("lives_full_title"), "lives_full_title");
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "lives_full_title"));
    }
    // Emptied so that the next call has to fill it by itself; an entry left from the first call
    // would hide whether the destroyed group is still registered.
    all.clear();
    service_->GetAllNotificationStatuses(all);
    EXPECT_TRUE(all.empty());
}

TEST_F(Notifications, EveryScheduledAndCancelledNotificationIsWrittenToTheRecordFile) {
    StartGameService();
    service_->ScheduleNotification(NotificationId::Lives,
                                   {"Lives are full", "Come \"play\"", kNoon.AddHours(1)});
    service_->CancelNotification(NotificationId::Lives);
    // Read after both calls, since one file holds both lines. Quotation marks inside a text are
    // written with a backslash, and the cancel line repeats the title.
    const std::string record = Record();
    EXPECT_NE(
        record.find(
            "scheduled id=1 title=\"Lives are full\" text=\"Come \\\"play\\\"\" fire=2024-05-01T13:00:00Z"),
        std::string::npos)
        << record;
    EXPECT_NE(record.find("cancelled id=1 title=\"Lives are full\""), std::string::npos) << record;
}

// With no rows the switch is on, so a new player gets notifications. With the rows false and true
// the first wins, giving off, and writing the module back yields a single row.
TEST(NotificationSaveData, ANewSaveIsOnAndSeveralRowsKeepTheFirstWithAWarning) {
    NotificationSaveDataSerializer serializer;
    EXPECT_TRUE(serializer.Deserialize({})->IsEnabled());
    engine::LogCapture log;
    auto module = serializer.Deserialize({NotificationSaveDao(false), NotificationSaveDao(true)});
    EXPECT_FALSE(module->IsEnabled());
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning,
                     "Multiple entries found in 'NotificationSaveData' database. Only the first will be "
                     "used:\n  [0]: Notification enabled: 'False'\n  [1]: Notification enabled: 'True'\n"));
    std::vector<NotificationSaveDao> rows;
    serializer.Serialize(*module, rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(rows[0].IsEnabled);
}

}  // namespace
