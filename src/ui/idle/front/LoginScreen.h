#pragma once
// Links the player's game-services account to the save or unlinks it. The first successful link
// of a save pays the one-time login bonus into the wallet (source "LoginBonus"), then raises
// OnSuccessfulLogin and dispatches LoggedInEvent, on which start-up checks the saves again.
#include <memory>

#include "economy/currencies/Cost.h"
#include "engine/core/Signal.h"
#include "engine/core/TaskFwd.h"
#include "ui/framework/screens/UIScreen.h"

namespace Voredude::Login {
class IAuthenticationService;
}
namespace Voredude::UI {
class LoginButton;
}

namespace Voredude::Idle::UI {

class LoginScreen : public Voredude::UI::UIScreen {
public:
    static constexpr const char* SceneName = "LoginScreen";
    static constexpr const char* TransactionSource = "LoginBonus";

    engine::Signal<> OnSuccessfulLogin;

    void Setup(Currencies::Cost loginBonus) { _loginBonus = std::move(loginBonus); }
    void Setup() override;
    void Dispose() override;

    // Designer fields; only the game-services button is used.
    Voredude::UI::LoginButton* _facebookButton = nullptr;
    Voredude::UI::LoginButton* _googleButton = nullptr;
    Voredude::UI::LoginButton* _appleButton = nullptr;

private:
    void UpdateState();
    engine::Task<> LoginAsync();
    engine::Task<> UnlinkAsync();
    void PayLoginBonusOnce();

    Voredude::UI::LoginButton* _loginButton = nullptr;
    Login::IAuthenticationService* _loginService = nullptr;
    Currencies::Cost _loginBonus;
    bool busy_ = false;
    // Cleared when the screen is disposed: a sign-in that ends afterwards touches nothing of it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Voredude::Idle::UI
