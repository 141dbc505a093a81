/*
 * Connects the settings controls to the audio, notification, content and save services. Setup
 * attaches listeners, then sets the controls from the services' current state without raising
 * change events; after that the handlers push each change the other way. Services are looked up at
 * each use and may be absent, in which case the related control is hidden or the action does
 * nothing. Opening the login screen is asynchronous and guarded by a shared flag, because this
 * screen can be gone before it finishes. Unwire undoes all connections and runs from both Dispose
 * and OnDestroy.
 */
#include "ui/idle/settings/SettingsScreen.h"

#include "core/GameServices.h"
#include "engine/core/Format.h"
#include "engine/core/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "persistence/save/CoreSaveData.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/SaveData.h"
#include "services/dlc/game/IDownloadableContentService.h"
#include "services/notifications/game/INotifyService.h"
#include "services/notifications/game/NotificationSaveData.h"
#include "ui/framework/audio/IPetShopAudioService.h"
#include "ui/framework/audio/SoundGroupIDs.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/idle/front/LoginScreen.h"

namespace Voredude::Idle::UI {

using ServiceLocator::GameServices;
using ZizivodiVuruv::SoundGroupIDs;

namespace {

Audio::IPetShopAudioService* Audio() {
    return GameServices::GetService<Audio::IPetShopAudioService>();
}

// Null when there is no save service, so callers test the result before asking for a module.
SaveService::SaveData* Save() {
    auto* save = GameServices::GetService<SaveService::ISaveService>();
    return save ? save->SaveData() : nullptr;
}

// A muted group: any volume but full.
bool Muted(const char* group) {
    auto* audio = Audio();
    // The exact comparison fits the toggles, which write exactly 0 or 1. A volume of 0.4 counts as
    // muted, and without an audio service nothing does.
    return audio && audio->GetSoundGroupProperties(group).Volume() != 1.0f;
}

}  // namespace

void SettingsScreen::Setup() {
    UIScreen::Setup();
    // An id of 0 means not connected. Testing it lets Setup run again without a second listener on
    // the same control.
    if (_closeButton && !closeListener_)
        closeListener_ = _closeButton->OnClick().AddListener([this] { Close(); });
    if (_musicToggle && !musicListener_)
        musicListener_ = _musicToggle->OnValueChanged().AddListener(this, &SettingsScreen::OnMusicToggled);
    if (_effectsToggle && !effectsListener_)
        effectsListener_ =
            _effectsToggle->OnValueChanged().AddListener(this, &SettingsScreen::OnEffectsToggled);
    if (_notificationsToggle && !notificationsListener_)
        notificationsListener_ =
            _notificationsToggle->OnValueChanged().AddListener(this, &SettingsScreen::OnNotificationsToggled);
    if (_deleteDLCButton && !deleteListener_)
        deleteListener_ = _deleteDLCButton->OnClick().AddListener(this, &SettingsScreen::OnDeletePressed);
    if (_loginButton && !loginListener_)
        loginListener_ = _loginButton->OnClick().AddListener(this, &SettingsScreen::OnLoginPressed);

    // The delete group, and its tooltip the first time there is content to delete.
    UpdateDeleteGroup();
    auto* content = GameServices::GetService<DownloadableContent::IDownloadableContentService>();
    // Hidden first on every Setup, so a tooltip left open from an earlier one doesn't stay.
    if (_deleteDLCTooltip) _deleteDLCTooltip->SetActive(false);
    if (content && content->HasAnyDownloadedBundle()) {
        auto& prefs = engine::Preferences::Instance();
        if (prefs.GetInt(DeleteDLCTooltipKey, 0) == 0) {
            if (_deleteDLCTooltip) _deleteDLCTooltip->SetActive(true);
            // The mark is stored as soon as the tooltip is due, not when the player presses
            // delete, so it isn't offered on the next Setup.
            prefs.SetInt(DeleteDLCTooltipKey, 1);
        }
    }

    // A first amount of 50 is shown as "+50".
    if (_loginBonusText) _loginBonusText->SetText(engine::Format(LoginBonusFormat, _loginData.FirstAmount()));
    UpdateBubble();
    SetUseBackKeyToReturn(true);

    auto* notifications = GameServices::GetService<Notification::INotifyService>();
    // The whole switch is hidden while there is no notification service or it reports no
    // authorization.
    if (_notificationsToggle)
        _notificationsToggle->GetGameObject().SetActive(notifications &&
                                                        notifications->AuthorizedNotifications());

    // Set without notifying, because a change event here would write back to the audio service: a
    // volume of 0.4 shows as on, and the handler would then force it to 0.
    if (_musicToggle) _musicToggle->SetIsOnWithoutNotify(Muted(SoundGroupIDs::MUSICMASTER));
    if (_effectsToggle) _effectsToggle->SetIsOnWithoutNotify(Muted(SoundGroupIDs::EFFECTSMASTER));
    if (_notificationsToggle) {
        auto* data = Save();
        auto* module = data ? data->GetData<Notification::NotificationSaveData>() : nullptr;
        // The switch is inverted: on means disabled. Without saved notification data it shows as
        // off.
        _notificationsToggle->SetIsOnWithoutNotify(module && !module->IsEnabled());
    }

    // The flag keeps the event listener single across repeated Setups and tells Unwire whether
    // there is one to remove.
    if (auto* events = GameServices::GetService<IEventManager>(); events && !listening_) {
        events->AddEventListener<DownloadableContent::DLCDeletedEvent>(this,
                                                                       &SettingsScreen::HandleDLCDeleted);
        listening_ = true;
    }
}

void SettingsScreen::OnMusicToggled(bool on) {
    // An in-between volume isn't remembered: switching off again always gives full volume.
    if (auto* audio = Audio()) audio->UpdateSoundGroupVolume(SoundGroupIDs::MUSICMASTER, on ? 0.0f : 1.0f);
}

void SettingsScreen::OnEffectsToggled(bool on) {
    if (auto* audio = Audio()) audio->UpdateSoundGroupVolume(SoundGroupIDs::EFFECTSMASTER, on ? 0.0f : 1.0f);
}

void SettingsScreen::OnNotificationsToggled(bool on) {
    // The toggle is not set back when the switch fails: the device has the last word.
    if (auto* notifications = GameServices::GetService<Notification::INotifyService>())
        notifications->TryEnable(!on).Forget();
}

void SettingsScreen::OnDeletePressed() {
    if (_deleteDLCTooltip) _deleteDLCTooltip->SetActive(false);
    // The tooltip and the group's raised canvas go first, so neither sits above the delete screen
    // that opens next. The canvas is optional.
    if (_deleteDLCCanvas) _deleteDLCCanvas->SetOverrideSorting(false);
    auto* ui = GameServices::GetService<Voredude::UI::IUIService>();
    if (ui && _deleteDLCScreenData) ui->OpenScreenAsync(_deleteDLCScreenData, false, false).Forget();
}

void SettingsScreen::OnLoginPressed() {
    OpenLoginAsync().Forget();
}

engine::Task<> SettingsScreen::OpenLoginAsync() {
    auto* ui = GameServices::GetService<Voredude::UI::IUIService>();
    // A login screen that is already held blocks another from opening.
    if (!ui || !_loginScreenData || _loginScreen) co_return;
    // The coroutine keeps its own copy of the shared flag. After the wait this screen may no
    // longer exist, so the flag is read before any member is touched.
    auto alive = alive_;
    auto open = ui->TryOpenScreenAsync<LoginScreen>(_loginScreenData, false, false);
    auto* screen = co_await open;
    if (!*alive || !screen) co_return;
    _loginScreen = screen;
    screen->Setup(_loginData.LoginBonus());
    // A successful login may use up the bonus, so the bubble is evaluated again while the login
    // screen is still open.
    loginSubscription_ = screen->OnSuccessfulLogin.Connect([this] { UpdateBubble(); });
    // When the login screen is disposed its pointer is cleared, which avoids a dangling pointer
    // and allows the next press to open it again.
    loginDisposed_ = screen->OnDisposed().Connect([this](Voredude::UI::IUIScreen*) {
        loginSubscription_.Disconnect();
        loginDisposed_.Disconnect();
        _loginScreen = nullptr;
    });
}

void SettingsScreen::HandleDLCDeleted(DownloadableContent::DLCDeletedEvent*) {
    UpdateDeleteGroup();
}

void SettingsScreen::UpdateDeleteGroup() {
    if (!_deleteDLCGroup) return;
    auto* content = GameServices::GetService<DownloadableContent::IDownloadableContentService>();
    // Runs at Setup and after each deletion event, so the group disappears once no downloaded
    // bundle is left.
    _deleteDLCGroup->SetActive(content && content->HasAnyDownloadedBundle());
}

void SettingsScreen::UpdateBubble() {
    if (!_loginBonusBubble) return;
    auto* data = Save();
    auto* core = data ? data->GetData<SaveService::CoreSaveData>() : nullptr;
    // The bubble needs loaded save data, a bonus not yet marked in it and an amount above 0;
    // failing one of these hides it.
    _loginBonusBubble->SetActive(core && !core->LoginBonus() && _loginData.FirstAmount() > 0);
}

void SettingsScreen::Unwire() {
    *alive_ = false;
    auto offButton = [](engine::ui::Button* button, uint64_t& id) {
        if (id && button && !button->IsDestroyed()) button->OnClick().RemoveListener(id);
        // The id is cleared even if the button is already destroyed, so a second Unwire has
        // nothing to remove.
        id = 0;
    };
    auto offToggle = [](engine::ui::Toggle* toggle, uint64_t& id) {
        if (id && toggle && !toggle->IsDestroyed()) toggle->OnValueChanged().RemoveListener(id);
        id = 0;
    };
    offButton(_closeButton, closeListener_);
    offButton(_deleteDLCButton, deleteListener_);
    offButton(_loginButton, loginListener_);
    offToggle(_musicToggle, musicListener_);
    offToggle(_effectsToggle, effectsListener_);
    offToggle(_notificationsToggle, notificationsListener_);
    loginSubscription_.Disconnect();
    loginDisposed_.Disconnect();
    _loginScreen = nullptr;
    if (listening_) {
        // The event manager holds a pointer to this screen until the listener is removed.
        if (auto* events = GameServices::GetService<IEventManager>())
            events->RemoveEventListener<DownloadableContent::DLCDeletedEvent>(
                this, &SettingsScreen::HandleDLCDeleted);
        listening_ = false;
    }
}

void SettingsScreen::Dispose() {
    UIScreen::Dispose();
    Unwire();
}

void SettingsScreen::OnDestroy() {
    Unwire();
}

}  // namespace Voredude::Idle::UI
