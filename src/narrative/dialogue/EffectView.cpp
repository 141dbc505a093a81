/*
 * Reads the data of the effect and input steps and runs the effect step. Enter applies the
 * background and caption, then starts the timer and, if asked for, the sound as view tasks. The
 * timer is the one place that completes the step; a tap merely sets its remaining time to 0.
 */
#include "narrative/dialogue/EffectView.h"

#include <nlohmann/json.hpp>

#include "core/GameServices.h"
#include "engine/core/Engine.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "narrative/dialogue/DialogueLibrary.h"
#include "ui/framework/localization/ILocalizationService.h"

namespace Voredude::Dialogues {

void EffectViewData::Read(const nlohmann::json& json, DialogueReadContext& context) {
    ViewData::Read(json, context);
    ReadBackground(json, context, _backgroundType, _backgroundSprite);
    _duration = context.Float(json, "_duration", 0);
    _playSound = context.Bool(json, "_playSound", false);
    _loop = context.Bool(json, "_loop", false);
    _soundName = context.Text(json, "_soundName");
    _captionKey = context.Text(json, "_captionKey");
}

void InputViewData::Read(const nlohmann::json& json, DialogueReadContext& context) {
    ViewData::Read(json, context);
    _backgroundSprite = context.Text(json, "_backgroundSprite");
    _petSprite = context.Text(json, "_petSprite");
}

// Null when the step holds another kind of data; Enter then starts nothing, so no timer completes
// the step.
EffectViewData* EffectView::Data() const {
    return dynamic_cast<EffectViewData*>(DialogueView::Data());
}

void EffectView::Enter() {
    auto* data = Data();
    if (!data) return;
    ApplyBackground(data->BackgroundType(), data->BackgroundSprite(), _overlayBackground, _spriteBackground);
    UpdateCaption();
    StartViewTask([this] { return RunSkipViewTimerAsync(); }).Forget();
    // With a duration of 0 the timer can complete the step at once, and the view may be left
    // before this line; a sound started then would come after Exit.
    if (data->PlaySound() && !HasExited()) {
        StartViewTask([this, data] {
            return PlayStepSound(data->SoundName(), data->Loop(), &_soundPlayer);
        }).Forget();
    }
}

// A caption needs both its key and its table; if either is empty the text object is hidden.
// Without a localization service the key itself is shown.
void EffectView::UpdateCaption() {
    auto* data = Data();
    const bool shown = !data->CaptionKey().empty() && !data->TableReference().empty();
    if (!_captionText) return;
    _captionText->GetGameObject().SetActive(shown);
    if (!shown) return;
    // Light text over the dark shade, dark text over the light picture backdrop.
    _captionText->SetColor(data->BackgroundType() == DialogueBackgroudType::Sprite ? CaptionOnPicture
                                                                                   : CaptionOnShade);
    auto* localization = ServiceLocator::GameServices::GetService<Localization::ILocalizationService>();
    _captionText->SetText(localization
                              ? localization->GetLocalizedString(data->TableReference(), data->CaptionKey())
                              : data->CaptionKey());
}

// Counts game time, so a paused game holds the step; a tap sets the time left to 0.
engine::Task<> EffectView::RunSkipViewTimerAsync() {
    // The time is checked before each wait: 0.05 s at 0.02 s a frame goes 0.03, 0.01, -0.01 and
    // completes after three frames, while 0 completes without waiting.
    _timeLeft = Data()->Duration();
    while (true) {
        if (_timeLeft <= 0) {
            if (!_done) {
                _done = true;
                Skip();
            }
            co_return;
        }
        _timeLeft -= engine::Time::DeltaTime();
        co_await engine::NextFrame();
    }
}

// Takes effect when the timer next resumes, even if game time stands still.
void EffectView::OnPointerClick(engine::ui::PointerEventData&) {
    _timeLeft = 0;
}

// The timer was already cancelled by ExitOnce, but a sound, perhaps looping, must be stopped here.
void EffectView::Exit() {
    _soundPlayer.StopAndForget();
}

}  // namespace Voredude::Dialogues
