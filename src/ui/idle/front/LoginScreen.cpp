/*
 * Links or unlinks the player's account through the authentication service and pays the bonus on
 * the way. The button's two callbacks start LoginAsync and UnlinkAsync, which share busy_ so that
 * one cannot start while the other waits. After each wait the alive flag is tested before any
 * member is used; then the button is released, and its state is read from the service again where
 * the link may have changed.
 */
#include "ui/idle/front/LoginScreen.h"

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "economy/currencies/CurrencySaveData.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "idle/events/IdleEvents.h"
#include "persistence/DatabaseProvider.h"
#include "persistence/save/CoreSaveData.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/SaveData.h"
#include "services/login/IAuthenticationService.h"
#include "services/login/LoginProviders.h"
#include "startup/ServicesInitializator.h"
#include "ui/framework/widgets/buttons/CostButton.h"
#include "ui/idle/front/LoginBonusWrite.h"

namespace Voredude::Idle::UI {

using ServiceLocator::GameServices;

void LoginScreen::Setup() {
    UIScreen::Setup();
    SetUseBackKeyToReturn(true);
    _loginService = GameServices::GetService<Login::IAuthenticationService>();
    _loginButton = _googleButton;
    if (!_loginButton) return;
    _loginButton->Setup([this] { LoginAsync().Forget(); }, [this] { UnlinkAsync().Forget(); });
    _loginButton->GetGameObject().SetActive(true);
    UpdateState();
}

void LoginScreen::Dispose() {
    *alive_ = false;
    // The callbacks hold a bare this, so they are taken off a button that may outlive the screen.
    if (_loginButton && !_loginButton->IsDestroyed()) _loginButton->Setup(nullptr, nullptr);
    OnSuccessfulLogin.Clear();
    UIScreen::Dispose();
}

void LoginScreen::UpdateState() {
    if (!_loginButton) return;
    const bool linked = _loginService && _loginService->IsProviderLinked<Login::GooglePlayLoginProvider>();
    _loginButton->SetState(linked);
}

engine::Task<> LoginScreen::LoginAsync() {
    if (busy_ || !_loginService) co_return;
    busy_ = true;
    auto alive = alive_;
    _loginButton->SetInteractable(false);
    auto login = _loginService->Login<Login::GooglePlayLoginProvider>(
        Login::NullAuthenticationParameters::SharedInstance());
    const bool success = co_await login;
    if (!*alive) co_return;
    // Released before the result is looked at, so a failed sign-in leaves a button that can be
    // pressed again.
    busy_ = false;
    _loginButton->SetInteractable(true);
    if (!success) co_return;
    // Paid before the signal goes out: the title answers it by reading the bonus flag again, and
    // would keep its bubble if the flag were not set yet.
    PayLoginBonusOnce();
    UpdateState();
    OnSuccessfulLogin.Emit();
    if (auto* events = GameServices::GetService<IEventManager>()) events->DispatchEvent<LoggedInEvent>();
}

engine::Task<> LoginScreen::UnlinkAsync() {
    if (busy_ || !_loginService) co_return;
    busy_ = true;
    auto alive = alive_;
    _loginButton->SetInteractable(false);
    auto unlink = _loginService->Unlink<Login::GooglePlayLoginProvider>();
    // The outcome is not used; UpdateState asks the service what is linked now.
    co_await unlink;
    if (!*alive) co_return;
    busy_ = false;
    _loginButton->SetInteractable(true);
    UpdateState();
}

void LoginScreen::PayLoginBonusOnce() {
    auto* save = GameServices::GetService<SaveService::ISaveService>();
    auto* data = save ? save->SaveData() : nullptr;
    auto* core = data ? data->GetData<SaveService::CoreSaveData>() : nullptr;
    auto* wallet = data ? data->GetData<Currencies::CurrencySaveData>() : nullptr;
    if (!core || !wallet) {
        engine::Log::Error("[LoginScreen] The save is not ready; the login bonus waits for a later login");
        return;
    }
    // The flag belongs to the save, so unlinking and linking again pays nothing more.
    if (core->LoginBonus()) return;
    auto* provider = Master::Base::ServicesInitializator::SaveDatabaseProvider();
    LoginBonusWrite::Apply(provider ? &provider->GetDatabase(false) : nullptr, *core, *wallet, _loginBonus,
                           TransactionSource);
}

}  // namespace Voredude::Idle::UI
