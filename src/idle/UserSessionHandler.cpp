/*
 * On start, counts a session in the user save and launches an endless loop of one real second that
 * adds focused play to today's time and notices a new day. The focus signal only sets a flag,
 * which the loop reads on every tick.
 */
#include "idle/UserSessionHandler.h"

#include "core/GameServices.h"
#include "engine/core/ApplicationFocus.h"
#include "engine/core/Clock.h"
#include "engine/core/Task.h"
#include "idle/save/UserSaveData.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/SaveData.h"

namespace Voredude::Idle {

namespace {

SaveService::UserSaveData* UserSave() {
    auto* service = ServiceLocator::GameServices::GetService<SaveService::ISaveService>();
    auto* save = service ? service->SaveData() : nullptr;
    return save ? save->GetData<SaveService::UserSaveData>() : nullptr;
}

}  // namespace

void UserSessionHandler::Start() {
    _hasFocus = engine::ApplicationFocus::HasFocus();
    _focus =
        engine::ApplicationFocus::OnFocusChanged().Connect([this](bool hasFocus) { _hasFocus = hasFocus; });
    auto* user = UserSave();
    // Without the user save at this point the loop is not launched, so no play time is counted
    // either.
    if (!user) return;
    if (user->PlayedDays() == 0) {
        // The first session ever.
        user->SetTodayFirstSessionDate();
        user->SetTodayLastSessionDate();
        user->AddPlayedDays();
    }
    user->AddSessionAmount();
    StartTask([this] { return PlayTimeLoop(); }).Forget();
}

void UserSessionHandler::OnDestroy() {
    _focus = engine::ScopedConnection();
}

engine::Task<> UserSessionHandler::PlayTimeLoop() {
    const int interval = _refreshInterval > 0 ? _refreshInterval : DefaultRefreshInterval;
    long long counter = 0;
    while (true) {
        co_await engine::DelayRealtime(1000);
        if (!_hasFocus) continue;
        auto* user = UserSave();
        // Only focused ticks move the counter. At counter 0 the day is checked but no time is
        // added; with an interval of 60, time is added at 60, 120 and so on.
        if (user && counter % interval == 0) {
            if (counter > 0) user->AddDailyPlayedTime(interval);
            // A new day is noticed within one interval of focused play.
            if (engine::Clock::Current().Now().Date() > user->LastSessionDate()) {
                user->ResetDailyPlayedTime();
                user->SetTodayLastSessionDate();
                user->AddPlayedDays();
            }
        }
        ++counter;
    }
}

}  // namespace Voredude::Idle
