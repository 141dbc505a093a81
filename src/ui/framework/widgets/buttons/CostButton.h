#pragma once
// A button that pays a cost from the wallet and then runs its owner's action. Short only of
// soft currency that the player's gems cover, it opens the gem conversion screen; otherwise it
// raises NeedFundsEvent with what is missing, converted into gems.
#include <functional>
#include <string>

#include "core/CoreEvents.h"
#include "core/KVEvent.h"
#include "engine/core/TaskFwd.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/UiEvent.h"
#include "ui/framework/ViewKitContracts.h"

namespace engine::ui {
class Button;
}

namespace Voredude::UI {

struct ScreenData;

class NeedFundsEvent : public PetShopEvent {
public:
    explicit NeedFundsEvent(ViewKit::Cost cost) : cost_(std::move(cost)) {}
    const ViewKit::Cost& Cost() const { return cost_; }

private:
    ViewKit::Cost cost_;
};

class CostButton : public engine::Behaviour {
public:
    void Setup(ViewKit::Cost cost, std::function<void()> onConfirm);
    const ViewKit::Cost& GetCost() const { return _cost; }
    engine::ui::Button* Button() const { return _button; }

    // Designer fields.
    ViewKit::CostLabel* _label = nullptr;
    // Whether the wallet holds the whole cost now (a click would pay at once).
    bool CanAfford();

    engine::ui::Button* _button = nullptr;
    const ScreenData* _buyCurrencyScreenData = nullptr;
    std::string _analyticsLocation;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void HandleClick();
    void Pay();
    engine::Task<> OpenConversionAsync();
    ViewKit::CurrencySaveData* Wallet();

    std::function<void()> _onConfirm;
    ViewKit::CurrencySaveData* _currencySaveData = nullptr;
    ViewKit::Cost _cost;
    engine::ui::Button* wired_ = nullptr;
    engine::ui::UiEvent<>::ListenerId listener_ = 0;
};

// A button that plays a rewarded advertisement and reports when it was watched to the end.
class RewardedAdButton : public engine::Behaviour {
public:
    engine::Signal<> OnRewardClaimed;
    void Setup();
    bool IsWaitingForAd() const { return waiting_; }

    // Designer fields.
    engine::ui::Button* _button = nullptr;
    std::string _analyticsLocation;

protected:
    void OnDestroy() override;

private:
    void HandlePress();
    void EndWait();
    void HandleConnectionLost(Events::InternetConnectionLostEvent* e);
    engine::ui::Button* wired_ = nullptr;
    engine::ui::UiEvent<>::ListenerId listener_ = 0;
    bool waiting_ = false;
    bool listening_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// A pair of sign-in and sign-out buttons; only the one that applies is shown.
class LoginButton : public engine::Behaviour {
public:
    // Replaces the actions a previous Setup gave (empty actions leave the buttons unwired).
    void Setup(std::function<void()> login, std::function<void()> logout);
    void SetState(bool isLogged);
    void SetInteractable(bool interactable);

    // Designer fields.
    engine::ui::Button* _loginButton = nullptr;
    engine::ui::Button* _logoutButton = nullptr;

protected:
    void OnDestroy() override;

private:
    void Unwire();

    engine::ui::UiEvent<>::ListenerId loginListener_ = 0;
    engine::ui::UiEvent<>::ListenerId logoutListener_ = 0;
};

}  // namespace Voredude::UI
