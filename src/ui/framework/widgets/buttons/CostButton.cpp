/*
 * Holds the click logic of three buttons. The cost button pays from the wallet in the save, or
 * offers a currency conversion, or reports the missing funds on the event bus. The rewarded-ad
 * button locks itself while an advertisement is pending and unlocks on whichever outcome comes
 * first. The login pair shows one of two buttons by login state. Each keeps its click listeners by
 * id and removes them in OnDestroy.
 */
#include "ui/framework/widgets/buttons/CostButton.h"

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "persistence/save/ISaveService.h"
#include "ui/framework/screens/BuyCurrencyScreen.h"
#include "ui/framework/screens/IUIService.h"

namespace Voredude::UI {

using ServiceLocator::GameServices;

namespace {

// Throws at the first missing link, so that the callers can log which one it was; both catch
// std::exception.
ViewKit::CurrencySaveData* TakeWallet() {
    auto* save = GameServices::GetService<SaveService::ISaveService>();
    if (!save) throw std::runtime_error("no save service is registered");
    auto* data = save->SaveData();
    if (!data) throw std::runtime_error("the save is not loaded yet");
    auto* wallet = data->GetData<ViewKit::CurrencySaveData>();
    if (!wallet) throw std::runtime_error("the save has no currency module");
    return wallet;
}

// The first entry whose currency is not soft decides.
bool HoldsHardCurrency(const ViewKit::Cost& missing) {
    // Entries without a currency are passed over, and a cost with only soft entries gives false.
    for (auto& entry : missing.CostData())
        if (entry.Currency && !entry.Currency->IsSoft()) return entry.Cost > 0;
    return false;
}

}  // namespace

void CostButton::Awake() {
    try {
        _currencySaveData = TakeWallet();
    } catch (const std::exception& e) {
        // A failure here is only logged: the click is still wired, and Wallet() tries again when
        // it is needed.
        engine::Log::Error("Failed to setup button '" + GetGameObject().Name() + "'. Reason:\n\n" + e.what());
    }
    if (_button) {
        // The wired button is remembered apart from the designer field, so that OnDestroy removes
        // the listener from the same button it was added to.
        wired_ = _button;
        listener_ = wired_->OnClick().AddListener([this] { HandleClick(); });
    }
}

void CostButton::OnDestroy() {
    if (wired_ && !wired_->IsDestroyed()) wired_->OnClick().RemoveListener(listener_);
    wired_ = nullptr;
}

void CostButton::Setup(ViewKit::Cost cost, std::function<void()> onConfirm) {
    _cost = std::move(cost);
    if (_label) _label->Set(_cost);
    _onConfirm = std::move(onConfirm);
}

ViewKit::CurrencySaveData* CostButton::Wallet() {
    // Once found, the wallet is kept and the save is not asked again.
    if (_currencySaveData) return _currencySaveData;
    // The save may have been loaded after the button was made: one more try, then nothing.
    try {
        _currencySaveData = TakeWallet();
    } catch (const std::exception& e) {
        engine::Log::Error("Button '" + GetGameObject().Name() + "' has no wallet to pay from: " + e.what());
    }
    return _currencySaveData;
}

bool CostButton::CanAfford() {
    auto* wallet = Wallet();
    return wallet && wallet->CanAfford(_cost);
}

// Does not check the balance itself; both calls in the click path test CanAfford just before. The
// cost is taken before the confirm callback runs, so the callback already sees the reduced wallet.
void CostButton::Pay() {
    auto* wallet = Wallet();
    if (!wallet) return;
    wallet->Subtract(_cost, _analyticsLocation);
    if (_onConfirm) _onConfirm();
}

void CostButton::HandleClick() {
    auto* wallet = Wallet();
    if (!wallet) return;
    if (wallet->CanAfford(_cost)) {
        Pay();
        return;
    }
    // Only the shortfall is converted, not the whole price: with 60 of 100 soft coins, the gems
    // for the missing 40 are worked out.
    ViewKit::Cost missing =
        ViewKit::CurrencyExtensions::GetMissingAmountForPurchase(wallet->GetCurrenciesAsCost(), _cost);
    ViewKit::Cost converted =
        ViewKit::CurrencyExtensions::ConvertAllToCurrency(missing, ViewKit::kGemsCurrencyId);
    // Conversion is offered only when nothing but soft currency is missing and the wallet holds
    // enough gems for it. Otherwise the event reports the shortfall in gems.
    if (!HoldsHardCurrency(missing) && wallet->CanAfford(converted)) {
        OpenConversionAsync().Forget();
        return;
    }
    if (auto* bus = GameServices::GetService<IEventManager>()) bus->DispatchEvent(NeedFundsEvent(converted));
}

engine::Task<> CostButton::OpenConversionAsync() {
    auto* ui = GameServices::GetService<IUIService>();
    if (!ui) co_return;
    // The button can be destroyed while the screen is opening, so it is held by a reference that
    // can tell, and checked after the wait.
    engine::Ref<CostButton> self(this);
    auto* screen =
        co_await ui->OpenScreenAsync<Screens::BuyCurrencyScreen>(_buyCurrencyScreenData, true, false);
    if (!screen || !self.IsAlive()) co_return;
    std::function<void()> afterConversion = [self] {
        CostButton* button = self.Get();
        if (!button) return;
        auto* wallet = button->Wallet();
        // The callback is not told how the conversion went, so the balance is tested again before
        // paying.
        if (wallet && wallet->CanAfford(button->_cost)) {
            button->Pay();
        } else {
            engine::Log::Error("Can't afford after conversion");
        }
    };
    screen->Setup(_cost, _analyticsLocation, std::move(afterConversion));
}

void RewardedAdButton::Setup() {
    // A second Setup does nothing, so one press never counts twice.
    if (!_button || wired_) return;
    wired_ = _button;
    listener_ = wired_->OnClick().AddListener([this] { HandlePress(); });
}

void RewardedAdButton::OnDestroy() {
    *alive_ = false;
    if (wired_ && !wired_->IsDestroyed()) wired_->OnClick().RemoveListener(listener_);
    wired_ = nullptr;
    EndWait();
}

void RewardedAdButton::HandlePress() {
    auto* ads = GameServices::GetService<ViewKit::IAdvertisementService>();
    // Without an advertisement service there is nothing to show, and the button stays as it is.
    if (!ads || waiting_) return;
    // The wait and the listener are set up before the ad is requested, so an answer that comes
    // during the call itself is not lost.
    waiting_ = true;
    if (_button) _button->SetInteractable(false);
    // With no advertisement to show, the service reports a lost connection and calls neither
    // callback: that also ends the wait, so the button never stays disabled.
    if (auto* bus = GameServices::GetService<IEventManager>()) {
        bus->AddEventListener<Events::InternetConnectionLostEvent>(this,
                                                                   &RewardedAdButton::HandleConnectionLost);
        listening_ = true;
    }
    // The callbacks hold their own share of the flag, which therefore outlives the button and can
    // be read when `this` is gone.
    std::shared_ptr<bool> alive = alive_;
    ads->ShowRewardedAd(
        _analyticsLocation,
        [this, alive] {
            if (!*alive) return;
            // The wait ends before the signal is sent, so a handler finds the button usable again
            // and may ask for the next ad.
            EndWait();
            OnRewardClaimed.Emit();
        },
        [this, alive] {
            if (*alive) EndWait();
        },
        true);
}

// Can be called any number of times: the listener and the wait have separate flags, and each is
// undone once. Without a bus there is a wait but no listener.
void RewardedAdButton::EndWait() {
    if (listening_) {
        if (auto* bus = GameServices::GetService<IEventManager>())
            bus->RemoveEventListener<Events::InternetConnectionLostEvent>(
                this, &RewardedAdButton::HandleConnectionLost);
        listening_ = false;
    }
    if (!waiting_) return;
    waiting_ = false;
    if (_button && !_button->IsDestroyed()) _button->SetInteractable(true);
}

void RewardedAdButton::HandleConnectionLost(Events::InternetConnectionLostEvent*) {
    EndWait();
}

void LoginButton::Setup(std::function<void()> login, std::function<void()> logout) {
    // Old listeners go first, so calling Setup again replaces the actions instead of adding to
    // them. An empty function leaves its button without an action.
    Unwire();
    if (_loginButton && login) loginListener_ = _loginButton->OnClick().AddListener(std::move(login));
    if (_logoutButton && logout) logoutListener_ = _logoutButton->OnClick().AddListener(std::move(logout));
}

void LoginButton::Unwire() {
    if (loginListener_ && _loginButton && !_loginButton->IsDestroyed())
        _loginButton->OnClick().RemoveListener(loginListener_);
    if (logoutListener_ && _logoutButton && !_logoutButton->IsDestroyed())
        _logoutButton->OnClick().RemoveListener(logoutListener_);
    // Zero stands for no listener, which makes a second Unwire harmless.
    loginListener_ = logoutListener_ = 0;
}

void LoginButton::OnDestroy() {
    Unwire();
}

void LoginButton::SetState(bool isLogged) {
    // The two are always opposite: when logged in, only the logout button is active.
    if (_loginButton) _loginButton->GetGameObject().SetActive(!isLogged);
    if (_logoutButton) _logoutButton->GetGameObject().SetActive(isLogged);
}

void LoginButton::SetInteractable(bool interactable) {
    // Both are set, the hidden one too, so the setting still holds after SetState swaps them.
    if (_loginButton) _loginButton->SetInteractable(interactable);
    if (_logoutButton) _logoutButton->SetInteractable(interactable);
}

}  // namespace Voredude::UI
