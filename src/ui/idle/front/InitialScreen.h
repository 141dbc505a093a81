#pragma once
// The title screen: the main theme, the Play button and the login button with a bubble that
// advertises the one-time login bonus while it is unclaimed. Play makes its button
// non-interactive and calls the play callback once; a press that comes before start-up has set
// the callback leaves the button as it was, so the title never ends up with a Play that does
// nothing. The login button opens the login screen over the title.
#include <functional>
#include <memory>

#include "engine/core/Signal.h"
#include "engine/core/TaskFwd.h"
#include "ui/framework/screens/UIScreen.h"
#include "ui/idle/front/LoginData.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui
namespace ZizivodiVuruv {
class SoundPlayer;
}
namespace Voredude::UI {
struct ScreenData;
}

namespace Voredude::Idle::UI {

class LoginScreen;

class InitialScreen : public Voredude::UI::UIScreen {
public:
    static constexpr const char* SceneName = "InitialScreen";

    // Start-up hands over its game-start routine.
    void Setup(std::function<void()> onPlay) { _onPlay = std::move(onPlay); }
    void Setup() override;
    void Dispose() override;
    // The title is no pop-up: it makes no closing sound.
    bool PlaysCloseSound() const override { return false; }

    void Play();
    void OpenLogin();

    // Designer fields.
    engine::ui::Button* _playButton = nullptr;
    engine::ui::Button* _loginButton = nullptr;
    const Voredude::UI::ScreenData* _loginScreenData = nullptr;
    LoginData _loginData;
    engine::GameObject* _loginBonusBubble = nullptr;
    engine::ui::Text* _loginBonusText = nullptr;

protected:
    void OnDestroy() override;

private:
    void Unwire();
    engine::Task<> OpenLoginAsync();
    void UpdateBubble();
    void Forget(LoginScreen* screen);

    LoginScreen* _loginScreen = nullptr;
    engine::Connection loginSubscription_;
    engine::Connection loginDisposed_;
    std::function<void()> _onPlay;
    ZizivodiVuruv::SoundPlayer* _soundPlayer = nullptr;
    uint64_t soundPlayId_ = 0;
    uint64_t playListener_ = 0, loginListener_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Voredude::Idle::UI
