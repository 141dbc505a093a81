#include "ui/idle/gifts/OpenGiftEvent.h"

#include "core/GameServices.h"
#include "economy/rewards/Gift.h"
#include "economy/rewards/GiftEarnedEvent.h"
#include "economy/rewards/RewardSaveData.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/SaveData.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/framework/screens/ScreenData.h"
#include "ui/idle/gifts/GiftScreen.h"

namespace Voredude::Idle::UI {

using ServiceLocator::GameServices;

const ::Voredude::UI::ScreenData& OpenGiftEvent::ScreenData() {
    static const ::Voredude::UI::ScreenData data{GiftScreen::SceneName};
    return data;
}

void OpenGiftEvent::Execute() {
    RunGuarded(ExecuteAsync());
}

engine::Task<> OpenGiftEvent::ExecuteAsync() {
    // A gift opened meanwhile, or one pending entry announced twice (its shop loaded again
    // before it was opened), is shown once: the first opening takes the entry.
    bool show = _giftEvent && !_giftEvent->IsClaimed();
    if (show) {
        auto* service = GameServices::GetService<SaveService::ISaveService>();
        auto* save = service ? service->SaveData() : nullptr;
        auto* pending = save ? save->GetData<SaveService::RewardSaveData>() : nullptr;
        if (pending && !pending->HasPendingReward(_giftEvent->Gift()->Key())) show = false;
    }
    auto* ui = GameServices::GetService<::Voredude::UI::IUIService>();
    GiftScreen* screen = nullptr;
    if (show && ui) screen = co_await ui->OpenScreenAsync<GiftScreen>(_giftScreenData, false, false);
    if (show && !screen)
        engine::Log::Error("[OpenGiftEvent] The gift screen did not open; the gift stays pending");
    if (screen) {
        auto closed = std::make_shared<bool>(false);
        engine::ScopedConnection disposed =
            screen->OnDisposed().Connect([closed](::Voredude::UI::IUIScreen*) { *closed = true; });
        screen->Setup(_giftEvent);
        _claimed = screen->OnGiftClaimmed.Connect([this] { HandleGiftClaimed(); });
        // Made before the co_await: a temporary inside its expression is destroyed twice by
        // the compiler.
        auto wait = engine::WaitUntil([closed] { return *closed; });
        co_await wait;
        _claimed.Disconnect();
    }
    RaiseFinished();
}

void OpenGiftEvent::HandleGiftClaimed() {
    // Granted once, however often the box is tapped.
    _claimed.Disconnect();
    if (_giftEvent) _giftEvent->GiveGift();
}

}  // namespace Voredude::Idle::UI
