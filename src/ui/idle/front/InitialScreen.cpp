/*
 * Runs the title: starts the looping theme, hooks both buttons, and passes control to start-up or
 * to a login screen opened on top. Setup does the wiring and Unwire takes it back, reached from
 * Dispose as well as OnDestroy. The music and the login screen arrive through coroutines that may
 * resume after the title is gone, so both hold a copy of alive_ and test it before touching a
 * member. The bonus bubble is worked out from the save at Setup and again after a successful
 * sign-in.
 */
#include "ui/idle/front/InitialScreen.h"

#include "core/GameServices.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "persistence/save/CoreSaveData.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/SaveData.h"
#include "ui/framework/audio/IPetShopAudioService.h"
#include "ui/framework/audio/SoundGroupIDs.h"
#include "ui/framework/audio/SoundNames.h"
#include "ui/framework/audio/SoundPlayer.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/idle/front/LoginScreen.h"

namespace Voredude::Idle::UI {

using ServiceLocator::GameServices;

void InitialScreen::Setup() {
    UIScreen::Setup();
    if (_loginBonusText) _loginBonusText->SetText("+" + std::to_string(_loginData.FirstAmount()));
    // From the save at once as well: a save whose bonus was claimed never advertises it again.
    UpdateBubble();
    if (auto* audio = GameServices::GetService<Audio::IPetShopAudioService>()) {
        ZizivodiVuruv::SoundPlayerProperties properties;
        properties.Additively = false;
        properties.Loop = true;
        properties.PitchRange = {1, 1};
        auto alive = alive_;
        // Everything comes in as a parameter, because a coroutine copies its parameters into its
        // frame, while captures would stay in the lambda object, which is gone once Setup leaves
        // this block.
        auto play = [](InitialScreen* self, std::shared_ptr<bool> alive,
                       engine::Task<ZizivodiVuruv::SoundPlayer*> started) -> engine::Task<> {
            auto* player = co_await started;
            if (!*alive) {
                // The title went before its music started: the music goes with it.
                if (player && !player->IsDestroyed()) player->Stop();
                co_return;
            }
            self->_soundPlayer = player;
            // The id ties the stop in Unwire to this very playback; a player that reports another
            // id by then is left running.
            self->soundPlayId_ = player ? player->PlayId() : 0;
        };
        play(this, alive,
             audio->PlayAudio(ZizivodiVuruv::SoundNames::MUSIC_MAINTHEME, properties,
                              ZizivodiVuruv::SoundGroupIDs::MUSIC))
            .Forget();
    }
    if (_playButton && !playListener_)
        playListener_ = _playButton->OnClick().AddListener(this, &InitialScreen::Play);
    if (_loginButton && !loginListener_)
        loginListener_ = _loginButton->OnClick().AddListener(this, &InitialScreen::OpenLogin);
}

void InitialScreen::Play() {
    if (!_onPlay) {
        engine::Log::Warning(
            "[InitialScreen] Play pressed before the game could start; the button stays usable");
        return;
    }
    if (_playButton) _playButton->SetInteractable(false);
    // Emptied before the call, since the callback may take the title down and no member is touched
    // after it. The explicit null is needed because a moved-from std::function has no guaranteed
    // state.
    auto onPlay = std::move(_onPlay);
    _onPlay = nullptr;
    onPlay();
}

void InitialScreen::OpenLogin() {
    OpenLoginAsync().Forget();
}

engine::Task<> InitialScreen::OpenLoginAsync() {
    auto* ui = GameServices::GetService<Voredude::UI::IUIService>();
    if (!ui || !_loginScreenData || _loginScreen) co_return;
    auto alive = alive_;
    // A second tap while the screen opens opens nothing more.
    auto open = ui->TryOpenScreenAsync<LoginScreen>(_loginScreenData, true, false);
    auto* screen = co_await open;
    if (!*alive || !screen) co_return;
    _loginScreen = screen;
    screen->Setup(_loginData.LoginBonus());
    loginSubscription_ = screen->OnSuccessfulLogin.Connect([this] { UpdateBubble(); });
    // Clears _loginScreen once that screen is disposed; otherwise the guard at the top would
    // refuse to open it a second time.
    loginDisposed_ = screen->OnDisposed().Connect([this](Voredude::UI::IUIScreen*) { Forget(_loginScreen); });
}

// Drops the title's ties to the login screen but does not close it. The argument is ignored, so
// Unwire may pass null.
void InitialScreen::Forget(LoginScreen*) {
    loginSubscription_.Disconnect();
    loginDisposed_.Disconnect();
    _loginScreen = nullptr;
}

void InitialScreen::UpdateBubble() {
    if (!_loginBonusBubble) return;
    auto* save = GameServices::GetService<SaveService::ISaveService>();
    auto* data = save ? save->SaveData() : nullptr;
    auto* core = data ? data->GetData<SaveService::CoreSaveData>() : nullptr;
    // Without a loaded save the bubble stays hidden. With the flag unset, a first amount of 20
    // shows it and 0 hides it.
    _loginBonusBubble->SetActive(core && !core->LoginBonus() && _loginData.FirstAmount() > 0);
}

void InitialScreen::Unwire() {
    *alive_ = false;
    if (playListener_ && _playButton && !_playButton->IsDestroyed())
        _playButton->OnClick().RemoveListener(playListener_);
    if (loginListener_ && _loginButton && !_loginButton->IsDestroyed())
        _loginButton->OnClick().RemoveListener(loginListener_);
    playListener_ = loginListener_ = 0;
    Forget(_loginScreen);
    if (_soundPlayer && !_soundPlayer->IsDestroyed() && _soundPlayer->PlayId() == soundPlayId_)
        _soundPlayer->Stop();
    _soundPlayer = nullptr;
}

void InitialScreen::Dispose() {
    UIScreen::Dispose();
    Unwire();
}

void InitialScreen::OnDestroy() {
    Unwire();
}

}  // namespace Voredude::Idle::UI
