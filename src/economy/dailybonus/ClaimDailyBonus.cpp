/*
 * Opens the daily bonus screen from a coroutine, hands it the provider and waits until the screen
 * is disposed. A screen that does not open is logged, and both paths end in RaiseFinished, so the
 * event finishes either way.
 */
#include "economy/dailybonus/ClaimDailyBonus.h"

#include "core/GameServices.h"
#include "economy/dailybonus/DailyBonusScreen.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "ui/framework/screens/IUIScreen.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/framework/screens/ScreenData.h"

namespace Voredude::Idle::DailyLoginBonus {

void ClaimDailyBonus::Execute() {
    RunGuarded(ExecuteAsync());
}

engine::Task<> ClaimDailyBonus::ExecuteAsync() {
    auto* ui = ServiceLocator::GameServices::GetService<::Voredude::UI::IUIService>();
    DailyBonusScreen* screen = nullptr;
    if (ui && _provider) {
        // Static, so the address passed to OpenScreenAsync stays valid even after this coroutine
        // has ended.
        static const ::Voredude::UI::ScreenData data{DailyBonusScreen::SceneName};
        screen = co_await ui->OpenScreenAsync<DailyBonusScreen>(&data, true, false);
    }
    if (!screen) {
        engine::Log::Error("[ClaimDailyBonus] The daily bonus screen did not open; the day stays open");
    } else {
        // Connected before Setup, so a disposal during Setup is noticed too. The flag is shared
        // because both lambdas read or write it.
        auto closed = std::make_shared<bool>(false);
        engine::ScopedConnection disposed =
            screen->OnDisposed().Connect([closed](::Voredude::UI::IUIScreen*) { *closed = true; });
        screen->Setup(_provider);
        // Made before the co_await: a temporary inside its expression is destroyed twice by
        // the compiler.
        auto wait = engine::WaitUntil([closed] { return *closed; });
        co_await wait;
    }
    _finished = true;
    RaiseFinished();
}

}  // namespace Voredude::Idle::DailyLoginBonus
