#pragma once
// The player's switches: music, sound effects and notifications (each an off switch: on means
// muted or disabled), the deletion of downloaded pet-shop content (with a tooltip pointing at it
// the first time any content is there, once per installation), and the account login with the
// one-time bonus bubble.
#include <memory>

#include "core/IEventManager.h"
#include "engine/core/Signal.h"
#include "engine/core/TaskFwd.h"
#include "ui/framework/screens/UIScreen.h"
#include "ui/idle/front/LoginData.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Canvas;
class Text;
class Toggle;
}  // namespace engine::ui
namespace Voredude::UI {
struct ScreenData;
}
namespace Voredude::DownloadableContent {
class DLCDeletedEvent;
}

namespace Voredude::Idle::UI {

class LoginScreen;

class SettingsScreen : public Voredude::UI::UIScreen {
public:
    static constexpr const char* SceneName = "SettingsScreen";
    static constexpr const char* DeleteDLCTooltipKey = "showed-delete-dlc-tooltip";
    static constexpr const char* LoginBonusFormat = "+{0}";

    void Setup() override;
    void Dispose() override;

    // Designer fields.
    engine::ui::Button* _closeButton = nullptr;
    engine::ui::Toggle* _musicToggle = nullptr;
    engine::ui::Toggle* _effectsToggle = nullptr;
    engine::ui::Toggle* _notificationsToggle = nullptr;
    engine::GameObject* _deleteDLCGroup = nullptr;
    engine::ui::Canvas* _deleteDLCCanvas = nullptr;  // the group's own canvas, above the screen
    engine::ui::Button* _deleteDLCButton = nullptr;
    engine::GameObject* _deleteDLCTooltip = nullptr;
    const Voredude::UI::ScreenData* _deleteDLCScreenData = nullptr;
    engine::ui::Button* _loginButton = nullptr;
    const Voredude::UI::ScreenData* _loginScreenData = nullptr;
    LoginData _loginData;
    engine::GameObject* _loginBonusBubble = nullptr;
    engine::ui::Text* _loginBonusText = nullptr;

protected:
    void OnDestroy() override;

private:
    void Unwire();
    void OnMusicToggled(bool on);
    void OnEffectsToggled(bool on);
    void OnNotificationsToggled(bool on);
    void OnDeletePressed();
    void OnLoginPressed();
    engine::Task<> OpenLoginAsync();
    void HandleDLCDeleted(DownloadableContent::DLCDeletedEvent*);
    void UpdateDeleteGroup();
    void UpdateBubble();

    LoginScreen* _loginScreen = nullptr;
    engine::Connection loginSubscription_, loginDisposed_;
    uint64_t closeListener_ = 0, musicListener_ = 0, effectsListener_ = 0, notificationsListener_ = 0,
             deleteListener_ = 0, loginListener_ = 0;
    bool listening_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Voredude::Idle::UI
