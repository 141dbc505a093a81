#include "ui/framework/screens/LoadingScreen.h"

#include "core/GameServices.h"
#include "engine/core/Format.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/framework/screens/LoadingScreenPetData.h"
#include "ui/framework/screens/ScreenDependencies.h"

namespace Voredude::UI::Screens {

using ServiceLocator::GameServices;

void LoadingScreen::Setup() {
    SetVisibility(VisibilityState::Interactable);
    if (_data && _petGroup) {
        for (const auto& figure : _data->Templates()) {
            if (figure) figure(_petGroup);
        }
    }
    StartTask([this] { return PollPlayerId(); }).Forget();
}

void LoadingScreen::SetProgress(float progress) {
    progress_ = progress;
    if (_fill) _fill->SetFillAmount(progress);
    if (_percentageText) _percentageText->SetText(engine::Format("{0:P0}", progress));
}

void LoadingScreen::Close() {
    // A second close while fading changes nothing: the screen leaves once.
    if (closing_) return;
    closing_ = true;
    StartTask([this] { return FadeOutAndLeave(); }).Forget();
}

bool LoadingScreen::UserIdTextGone() const {
    return engine::IsNullOrDestroyed(_userIdText);
}

engine::Task<> LoadingScreen::PollPlayerId() {
    // The analytics sink may come up after the loading screen: look for it every 100 ms.
    while (true) {
        auto* sink = GameServices::GetService<IAnalyticsUserIdSource>();
        co_await engine::Delay(100);
        if (UserIdTextGone()) co_return;
        if (sink) break;
    }
    std::string id;
    while (true) {
        // Looked up again each time: the sink may have gone meanwhile.
        auto* sink = GameServices::GetService<IAnalyticsUserIdSource>();
        id = sink ? sink->GetUserId() : std::string();
        co_await engine::Delay(100);
        if (UserIdTextGone()) co_return;
        if (!id.empty()) break;
    }
    _userIdText->SetText("Player ID: " + id);
}

engine::Task<> LoadingScreen::FadeOutAndLeave() {
    // Unscaled, like the waits below: a paused game must not keep the loading screen up.
    if (auto* group = GetCanvasGroup()) {
        engine::tween::Fade(group, 0.0f, FadeDuration).SetUpdate(true);
    }
    co_await engine::DelayRealtime(FadeDurationMilliseconds);
    CloseSelf();
}

}  // namespace Voredude::UI::Screens
