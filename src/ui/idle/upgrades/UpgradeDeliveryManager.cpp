/*
 * Gathers delivered upgrades into one shared idle event and plays out what follows when that event
 * is shown. Bus messages drive the first half, in which HandleDelivered fills the event and
 * dispatches it. DisplayDeliveryScreen drives the second: ShowAsync opens the screen and connects
 * two signals, one storing claimed upgrades in _claimedUpgrades, the other starting
 * ScreenClosedAsync, which announces them and finishes the event. Setup has to run first, since
 * both halves give up while there is no event.
 */
#include "ui/idle/upgrades/UpgradeDeliveryManager.h"

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "core/camera/ICameraService.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "idle/events/IdleEventCommands.h"
#include "idle/upgrades/UpgradeRequestEvents.h"
#include "level/rules/events/UpgradeEvents.h"
#include "ui/framework/audio/IPetShopAudioService.h"
#include "ui/framework/audio/SoundGroupIDs.h"
#include "ui/framework/audio/SoundNames.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/framework/screens/ScreenData.h"
#include "ui/idle/upgrades/DeliveryScreen.h"
#include "ui/idle/upgrades/UpgradeScreen.h"

namespace Voredude::Idle::UI {

namespace {

using ServiceLocator::GameServices;

IEventManager* Bus() {
    return GameServices::GetService<IEventManager>();
}

// Cuts off fractions of a millisecond, so 0.5 becomes 500. Zero, negative and NaN all fail the
// comparison and give 0.
int Milliseconds(float seconds) {
    return seconds > 0 ? static_cast<int>(seconds * 1000.0f) : 0;
}

}  // namespace

void UpgradeDeliveryManager::Setup() {
    // The event doubles as the mark that setup has run, so a second call cannot register the
    // listeners twice.
    if (_deliveredEvent) return;
    _deliveredEvent = std::make_shared<Events::UpgradesDelivered>(this);
    if (auto* bus = Bus()) {
        bus->AddEventListener<Gameplay::Events::UpgradeDeliveredEvent>(
            this, &UpgradeDeliveryManager::HandleDelivered);
        bus->AddEventListener<Events::UpgradeInstantDeliveryRequestEvent>(
            this, &UpgradeDeliveryManager::HandleInstantDeliveryRequest);
        _listening = true;
    }
}

void UpgradeDeliveryManager::Dispose() {
    // Removal has to name the same object and methods as Setup did; the flag skips it when nothing
    // was registered.
    if (_listening) {
        if (auto* bus = Bus()) {
            bus->RemoveEventListener<Gameplay::Events::UpgradeDeliveredEvent>(
                this, &UpgradeDeliveryManager::HandleDelivered);
            bus->RemoveEventListener<Events::UpgradeInstantDeliveryRequestEvent>(
                this, &UpgradeDeliveryManager::HandleInstantDeliveryRequest);
        }
        _listening = false;
    }
    _deliveryScreen = nullptr;
}

void UpgradeDeliveryManager::HandleDelivered(Gameplay::Events::UpgradeDeliveredEvent* e) {
    if (!e || !_deliveredEvent) return;
    const bool hadUpgrades = _deliveredEvent->HasUpgrades();
    _deliveredEvent->AddUpgrade(e->Upgrade());
    // Only the step from empty to filled dispatches the event. If three deliveries arrive before
    // it is shown, the first one queues it and the other two just join its list.
    if (!hadUpgrades && _deliveredEvent->HasUpgrades()) {
        if (auto* bus = Bus()) {
            Events::IdleEventTriggered triggered(_deliveredEvent);
            bus->DispatchEvent(triggered);
        }
    }
    if (e->Upgrade().AdRush) CloseUpgradeScreen();
}

void UpgradeDeliveryManager::CloseUpgradeScreen() {
    auto* ui = GameServices::GetService<::Voredude::UI::IUIService>();
    // The cast gives null for another kind of screen and for no screen at all, so an unrelated
    // screen on top stays open.
    if (ui && dynamic_cast<Upgrade::UpgradeScreen*>(ui->ActiveScreen())) ui->CloseActiveScreen();
}

void UpgradeDeliveryManager::DisplayDeliveryScreen() {
    StartTask([this]() -> engine::Task<> { co_await ShowAsync(); }).Forget();
}

engine::Task<> UpgradeDeliveryManager::ShowAsync() {
    // Static, so that the address handed to the open call stays valid while this coroutine is
    // suspended.
    static const ::Voredude::UI::ScreenData data{DeliveryScreen::SceneName};
    auto* ui = GameServices::GetService<::Voredude::UI::IUIService>();
    auto* screen = ui ? co_await ui->OpenScreenAsync<DeliveryScreen>(&data, true, false) : nullptr;
    if (!screen || !_deliveredEvent) {
        engine::Log::Error("[UpgradeDeliveryManager] The delivery screen did not open");
        co_return;
    }
    _deliveryScreen = screen;
    screen->Setup(*_deliveredEvent);
    // Claims are only stored while the screen is open; the stations hear of them after it has
    // closed.
    _claimedConnection =
        screen->OnUpgradeClaimed.Connect([this](const Gameplay::Save::UpgradeSaveData::Data& upgrade) {
            _claimedUpgrades.push_back(upgrade);
        });
    _disposedConnection = screen->OnDisposed().Connect([this](::Voredude::UI::IUIScreen*) {
        // The pointer is cleared before anything else, so OpenScreen never hands out the disposed
        // screen during the closing sequence.
        _deliveryScreen = nullptr;
        StartTask([this]() -> engine::Task<> { co_await ScreenClosedAsync(); }).Forget();
    });
}

engine::Task<> UpgradeDeliveryManager::ScreenClosedAsync() {
    if (auto* camera = GameServices::GetService<Cameras::ICameraService>()) {
        camera->FocusOnPetShop();
        while (camera->InTransition()) co_await engine::NextFrame();
    }
    // The loop runs over a copy because it suspends between upgrades, and a change to the member
    // vector meanwhile would invalidate its iterators.
    const auto claimed = _claimedUpgrades;
    for (const auto& upgrade : claimed) {
        if (auto* bus = Bus()) {
            Gameplay::Events::UpgradeClaimedEvent announced(upgrade, -1);
            bus->DispatchEvent(announced);
        }
        // The pause follows the last upgrade too. With the default fields, three upgrades take 3 x
        // 500 ms plus the final 3000 ms, 4.5 seconds after the camera has settled.
        co_await engine::Delay(Milliseconds(_multipleDeliveriesInterval));
    }
    co_await engine::Delay(Milliseconds(_postDeliveryDelay));
    // Cleared before Finish, so that a delivery shown as a result of finishing starts with an
    // empty list.
    _claimedUpgrades.clear();
    if (_deliveredEvent) _deliveredEvent->Finish();
    if (auto* audio = GameServices::GetService<Audio::IPetShopAudioService>())
        audio->PlayAudio(ZizivodiVuruv::SoundNames::WORKSTATIONUPGRADE, {}, ZizivodiVuruv::SoundGroupIDs::UI)
            .Forget();
}

}  // namespace Voredude::Idle::UI
