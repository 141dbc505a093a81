// The player services as the real boot starts them: sign-in sees the analytics start's anonymous
// user, notifications schedule into the stand-in's record file through the registered service and
// keep their switch in the save, and a permission the player never answers does not hold the start.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/GameServices.h"
#include "engine/core/Clock.h"
#include "engine/sdk/Notifications.h"
#include "play/BootHarness.h"
#include "services/login/IAuthenticationService.h"
#include "services/notifications/game/INotifyService.h"
#include "services/storage/IStorageService.h"
#include "startup/ServicesInitializator.h"

namespace {

using ServiceLocator::GameServices;

bool Started() {
    return Voredude::Master::Base::ServicesInitializator::IsDone();
}

TEST(PlayerServicesBoot, SignInNotificationsAndTheirSwitchComeUpWithTheBoot) {
    // The player never answers the notification permission.
    engine::sdk::Notifications::Instance().SetAuthorizationDelayMs(std::nullopt);
    boot_test::Launch launch;
    launch.Start();
    ASSERT_TRUE(launch.RunUntil(Started, 3000));
    EXPECT_EQ(engine::sdk::Notifications::Instance().AuthorizationRequestCount(), 1);

    auto* login = GameServices::GetService<Voredude::Login::IAuthenticationService>();
    ASSERT_NE(login, nullptr);
    engine::backend::BackendAuth::WaitForCompletions();
    ASSERT_TRUE(launch.RunUntil([&] { return login->IsLoggedIn(); }, 120));
    EXPECT_TRUE(login->IsAnonymous());
    // The cloud service says why it is off.
    auto* storage = GameServices::GetService<Voredude::Storage::IStorageService>();
    auto exists = storage->LocalUserFileExists("SaveData.db");
    EXPECT_TRUE(launch.Log().Contains("Cannot check file: Logged user is anonymous"));

    auto* notify = GameServices::GetService<Voredude::Notification::INotifyService>();
    ASSERT_NE(notify, nullptr);
    const auto fire = engine::Clock::Current().UtcNow().AddHours(2);
    notify->ScheduleNotification(Voredude::Notification::NotificationId::Lives,
                                 {"Lives full", "Come back", fire});
    notify->CancelNotification(Voredude::Notification::NotificationId::Lives);
    std::ifstream in(launch.Dir() / engine::sdk::Notifications::RecordFile);
    std::stringstream record;
    record << in.rdbuf();
    EXPECT_NE(record.str().find("scheduled id=1 title=\"Lives full\" text=\"Come back\" fire="),
              std::string::npos)
        << record.str();
    EXPECT_NE(record.str().find("cancelled id=1"), std::string::npos);
    EXPECT_TRUE(boot_test::Tables(launch.Dir() / "SaveData.db").count("NotificationSaveDao"));
    // Switching notifications off needs no permission and is kept in the save.
    auto off = notify->TryEnable(false);
    ASSERT_TRUE(launch.RunUntil([&] { return off.IsCompleted(); }, 120));
    EXPECT_TRUE(off.Result());
    const std::vector<std::vector<std::string>> off_row{{"0"}};
    EXPECT_TRUE(launch.RunUntil(
        [&] {
            return boot_test::Rows(launch.Dir() / "SaveData.db",
                                   "SELECT IsEnabled FROM NotificationSaveDao") == off_row;
        },
        300));
}

}  // namespace
