/*
 * Drives the button's visibility from three signals: the gift's clock stopping, a level beginning
 * and the level-end screens finishing. The first two hide it outright, while Start and the level
 * end ask ShouldShowOffer, which can open the gift window as a side effect. Both ways end in
 * SetupButtonVisibility(bool), the one place here that changes the fader, the button and _shown.
 * OnDestroy undoes the subscriptions made in Start.
 */
#include "ui/idle/ads/IdleAdGiftButton.h"

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "economy/adgift/IdleScreenAdPlacementGift.h"
#include "economy/offers/IOfferServices.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "level/controller/ControllerEvents.h"
#include "level/rules/events/LevelEvents.h"
#include "ui/framework/widgets/transitions/UIFader.h"

namespace Voredude::Idle {

using ServiceLocator::GameServices;

void IdleAdGiftButton::Start() {
    _idleScreenAdPlacementGift = GameServices::GetService<IIdleScreenAdPlacementGift>();
    if (_idleScreenAdPlacementGift) {
        _clockStopped =
            _idleScreenAdPlacementGift->OnAdClockStopped().Connect([this] { HandleOnAdClockStopped(); });
        // Called after the connection above, so a clock stop raised during this setup already
        // reaches the button.
        _idleScreenAdPlacementGift->SetupAdPlacementGift();
    }
    if (auto* bus = GameServices::GetService<IEventManager>()) {
        bus->AddEventListener<Gameplay::Events::LevelBeginEvent>(this, &IdleAdGiftButton::HandleLevelBegun);
        bus->AddEventListener<Gameplay::Events::LevelEndUIFinishedEvent>(this,
                                                                         &IdleAdGiftButton::HandleLevelEnded);
        _listening = true;
    }
    SetupButtonVisibility();
}

void IdleAdGiftButton::OnDestroy() {
    _clockStopped.Disconnect();
    // Set only once Start has found a bus; a button destroyed before that has no listeners to
    // remove.
    if (!_listening) return;
    _listening = false;
    if (auto* bus = GameServices::GetService<IEventManager>()) {
        bus->RemoveEventListener<Gameplay::Events::LevelBeginEvent>(this,
                                                                    &IdleAdGiftButton::HandleLevelBegun);
        bus->RemoveEventListener<Gameplay::Events::LevelEndUIFinishedEvent>(
            this, &IdleAdGiftButton::HandleLevelEnded);
    }
}

bool IdleAdGiftButton::ShouldShowOffer() {
    auto* gift = _idleScreenAdPlacementGift;
    if (!gift) return false;
    // A running window is answered before the clock is touched, so asking again after a level does
    // not restart its 24 hours.
    if (gift->IsAdPlacementActive()) return true;
    // When set, the function replaces the service's answer entirely; the service is not asked as
    // well.
    if (_isWelcomeBackOfferActive) {
        if (!_isWelcomeBackOfferActive()) return false;
    } else {
        auto* welcomeBack = GameServices::GetService<IWelcomeBackService>();
        if (!welcomeBack || !welcomeBack->IsBundleOfferActive()) return false;
    }
    // A new 24-hour window while the welcome-back offer runs.
    gift->InitializeAdGiftClock();
    return true;
}

void IdleAdGiftButton::SetupButtonVisibility() {
    SetupButtonVisibility(ShouldShowOffer());
}

void IdleAdGiftButton::SetupButtonVisibility(bool shouldShow) {
    _shown = shouldShow;
    if (shouldShow) {
        GetGameObject().SetActive(true);
        if (_button) _button->SetInteractable(true);
        if (_uiFader) _uiFader->Show();
    } else {
        if (_uiFader) _uiFader->Hide();
        if (_button) _button->SetInteractable(false);
    }
}

void IdleAdGiftButton::HandleOnAdClockStopped() {
    SetupButtonVisibility(false);
}

// Leaves the gift's clock alone: the window can still be running when the level end evaluates it
// again.
void IdleAdGiftButton::HandleLevelBegun(Gameplay::Events::LevelBeginEvent*) {
    SetupButtonVisibility(false);
}

void IdleAdGiftButton::HandleLevelEnded(Gameplay::Events::LevelEndUIFinishedEvent*) {
    SetupButtonVisibility();
}

}  // namespace Voredude::Idle
