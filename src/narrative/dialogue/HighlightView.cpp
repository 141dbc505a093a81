/*
 * Points the player at a target: shades the screen around it, frames it and optionally explains it
 * in a balloon. Enter hides everything and starts EnterAsync, which waits out the step's delay and
 * calls Show. Show places the highlight, sends the tutorial pause, then fills the balloon and
 * fades in side by side; only when both are done does a skippable step accept its button. Exit
 * undoes what was reached, guided by _listening and _paused, since a view can be left at any of
 * these points.
 */
#include "narrative/dialogue/HighlightView.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "core/CoreEvents.h"
#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "narrative/dialogue/DialogueLibrary.h"
#include "narrative/dialogue/TextView.h"
#include "narrative/dialogue/TutorialHighlight.h"

namespace Voredude::Dialogues {

using ServiceLocator::GameServices;

// The step counts as ready only once it has a target, which Setup can supply after the data was
// read.
bool HighlightViewData::Initialized() const {
    return MainObject() != nullptr;
}

void HighlightViewData::Setup(TutorialHighlight* target) {
    _mainObject = target;
}

// The object to frame, which may differ from the main one that the tap icon points at. A custom
// highlight that can't be found is logged and the main object framed instead, so the result is
// null only if that is null too.
TutorialHighlight* HighlightViewData::HighlightObject() const {
    if (HasCustomHighlight()) {
        if (auto* custom = _customHighlightReference ? _customHighlightReference->Highlight() : nullptr)
            return custom;
        engine::Log::Error("Highlight object is null");
    }
    return MainObject();
}

void HighlightViewData::Read(const nlohmann::json& json, DialogueReadContext& context) {
    ViewData::Read(json, context);
    _characterData = context.Character(json, "_characterData");
    _tableEntryKey = context.Text(json, "_tableEntryKey");
    _config = context.Config(json, "_config");
    _skippable = context.Bool(json, "_skippable", false);
    _showViewDelay = context.Float(json, "_showViewDelay", 0.2f);
    _fadeIn = context.Bool(json, "_fadeIn", true);
    _hasCustomHighlight = context.Bool(json, "_hasCustomHighlight", false);
    _customHighlightReference = context.Reference(json, "_customHighlightReference");
    // Reported while reading, so that a missing reference shows up with its field name and not
    // first when the step plays.
    if (_hasCustomHighlight && !_customHighlightReference)
        context.Fail("_customHighlightReference", "a custom highlight needs its reference");
}

HighlightViewData* HighlightView::Data() const {
    return dynamic_cast<HighlightViewData*>(DialogueView::Data());
}

void HighlightView::SetSkipButtonState(bool shown) {
    if (_skipButton) _skipButton->GetGameObject().SetActive(shown);
}

// An empty entry key is a normal step without a balloon and passes silently. A key without its
// config or character is an error: it is logged and the step goes on with the highlight alone.
bool HighlightView::HasDialogue() const {
    auto* data = Data();
    if (!data || data->TableEntryKey().empty()) return false;
    const char* missing = !data->Config()          ? "DialogueViewConfig"
                          : !data->CharacterData() ? "CharacterDialogueData"
                                                   : nullptr;
    if (missing) {
        engine::Log::Error(engine::Format("Missing {0} at text {1}/{2}", missing, data->TableReference(),
                                          data->TableEntryKey()));
        return false;
    }
    return true;
}

void HighlightView::Enter() {
    DialogueView::Enter();
    _isShowCompleted = false;
    _opacityGroup = GetGameObject().GetComponent<engine::ui::CanvasGroup>();
    // Stays at 0 through the delay; FadeHighlight raises it later.
    if (_opacityGroup) _opacityGroup->SetAlpha(0);
    SetSkipButtonState(false);
    if (HasDialogue() && _textBoxRoot) {
        // Hidden before the balloon is built, so its empty texts never show; UpdateDialogue turns
        // the root on once they are filled.
        _textBoxRoot->SetActive(false);
        _textBox = InstantiateBalloon(*Data()->Config(), *_textBoxRoot);
    }
    StartViewTask([this] { return EnterAsync(); }).Forget();
}

engine::Task<> HighlightView::EnterAsync() {
    // Whole milliseconds: 0.2 s gives 200, and anything under 1 ms gives 0 and skips the wait.
    const int delay = static_cast<int>(Data()->ShowViewDelay() * 1000);
    if (delay >= 1) co_await engine::Delay(delay);
    co_await Show();
}

engine::Task<> HighlightView::Show() {
    auto* data = Data();
    const bool skippable = data->Skippable();
    // The icon and its effect ask for a tap on the target, so a step that is completed by its skip
    // button goes without them.
    if (_tapIcon) _tapIcon->SetActive(!skippable);
    if (_tapVfx) _tapVfx->SetActive(!skippable);
    Highlight();
    if (auto* events = GameServices::GetService<IEventManager>()) {
        events->DispatchEvent<Events::TutorialPauseEvent>();
        // Remembers that the pause was sent, so Exit sends exactly one matching unpause, and none
        // if the view was left during the delay.
        _paused = true;
    }
    std::vector<engine::Task<>> parts;
    if (_textBox) parts.push_back(UpdateDialogue());
    parts.push_back(FadeHighlight());
    co_await engine::WhenAll(std::move(parts));
    // The button appears only after text and fade are complete, so an early tap can't skip the
    // step. _listening keeps the listener from being added twice.
    if (skippable && _skipButton && !_listening) {
        SetSkipButtonState(true);
        _skipButton->OnClick().AddListener(this, &HighlightView::HandleSkipClicked);
        _listening = true;
    }
    _isShowCompleted = true;
}

void HighlightView::Highlight() {
    auto* data = Data();
    auto* target = data->HighlightObject();
    auto* main = data->MainObject();
    if (_highlightFrame) {
        _highlightFrame->SetActive(true);
        // Without a target the frame is left where it was built and the shade pieces stay hidden.
        if (auto* rect = _highlightFrame->GetComponent<engine::ui::RectTransform>(); rect && target) {
            // A margin around the target, so the frame surrounds it rather than cuts into it.
            auto size = target->Size();
            // The margin is added on both sides of each axis, and a tiny target still gets a frame
            // of MinimumFrameSize.
            size = {std::max(size.x + 2 * FrameMargin, MinimumFrameSize),
                    std::max(size.y + 2 * FrameMargin, MinimumFrameSize)};
            auto position = target->Position();
            rect->SetSizeDelta(size);
            rect->SetPosition(position);
            // Position is the centre and the hole needs its lower left corner: a 200 x 200 frame
            // at (540, 960) gives a hole starting at (440, 860).
            PlaceShade({position.x - size.x / 2, position.y - size.y / 2, size.x, size.y});
        }
    }
    if (_tapIcon && main) {
        auto* icon = _tapIcon->GetComponent<engine::ui::RectTransform>();
        const auto iconSize = icon ? icon->Size() : engine::Vector2{0, 0};
        auto at = main->Position();
        // Starts a quarter of the icon's size to the right of and below the target's position. The
        // two moves below cover the same quarter back, so the icon swings between there and the
        // target: 37.5 units each way for an icon of 150.
        _tapIcon->SetPosition({at.x + iconSize.x / 4, at.y - iconSize.y / 4, _tapIcon->Position().z});
        if (!data->Skippable()) {
            namespace tw = engine::tween;
            tw::MoveY(_tapIcon, iconSize.y / 4, 0.5f)
                .SetRelative()
                .SetEase(tw::Ease::Linear)
                .SetLoops(-1, tw::LoopType::Yoyo)
                .SetUpdate(true)
                .SetTarget(_tapIcon);
            tw::MoveX(_tapIcon, -iconSize.x / 4, 0.5f)
                .SetRelative()
                .SetEase(tw::Ease::Linear)
                .SetLoops(-1, tw::LoopType::Yoyo)
                .SetUpdate(true)
                .SetTarget(_tapIcon);
        }
    }
}

// The cover leaves a hole over the frame: below, above, left and right of it.
void HighlightView::PlaceShade(engine::Rect hole) {
    // Rounding outwards and clamping to the screen keeps the four pieces from overlapping. On a
    // 1080 x 1920 screen a hole with x 100.4 to 300.4 and y 500 to 600 gives x0 = 100 and x1 =
    // 301: below is 500 high, above 1320, left 100 wide and right 779.
    const float w = static_cast<float>(engine::kDesignWidth), h = static_cast<float>(engine::kDesignHeight);
    // Whole pixels, so the pieces meet without a seam.
    const float x0 = std::clamp(std::floor(hole.xMin()), 0.f, w),
                x1 = std::clamp(std::ceil(hole.xMax()), 0.f, w);
    const float y0 = std::clamp(std::floor(hole.yMin()), 0.f, h),
                y1 = std::clamp(std::ceil(hole.yMax()), 0.f, h);
    const engine::Rect pieces[4] = {
        {0, 0, w, y0}, {0, y1, w, h - y1}, {0, y0, x0, y1 - y0}, {x1, y0, w - x1, y1 - y0}};
    for (int i = 0; i < 4; ++i) {
        auto* piece = _shade[i];
        auto* rect = piece ? piece->GetComponent<engine::ui::RectTransform>() : nullptr;
        if (!rect) continue;
        // Anchors and pivot in the lower left corner make the piece's position and size plain
        // screen coordinates.
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0, 0});
        rect->SetSizeDelta({std::max(0.f, pieces[i].width), std::max(0.f, pieces[i].height)});
        rect->SetAnchoredPosition({pieces[i].x, pieces[i].y});
        piece->SetActive(true);
    }
}

engine::Task<> HighlightView::FadeHighlight() {
    if (Data()->FadeIn()) {
        float time = 0;
        // The loop lasts SkipDelay while the alpha climbs over FadeDuration; the clamp holds it at
        // 1 for any time left. SkipDelay therefore also sets how long the skip button is held
        // back. Unscaled time keeps the fade moving when game time is stopped.
        while (time < SkipDelay) {
            time += engine::Time::UnscaledDeltaTime();
            if (_opacityGroup) _opacityGroup->SetAlpha(std::clamp(time / FadeDuration, 0.f, 1.f));
            co_await engine::NextFrame();
        }
    } else {
        if (_opacityGroup) _opacityGroup->SetAlpha(1);
        // Without a fade the skip button is still held back for 300 ms.
        co_await engine::DelayRealtime(300);
    }
}

engine::Task<> HighlightView::UpdateDialogue() {
    // Text first, then placement, then the root is shown, so the player never sees the balloon
    // half filled or in the wrong place.
    co_await UpdateTextAsync();
    UpdateTextAnchor();
    if (_textBox && _textBox->SkipText())
        _textBox->SkipText()->GetGameObject().SetActive(Data()->Skippable());
    if (_textBoxRoot) _textBoxRoot->SetActive(true);
}

engine::Task<> HighlightView::UpdateTextAsync() {
    auto* data = Data();
    if (data->TableEntryKey().empty()) {
        engine::Log::Error("Table entry key has not been defined.");
        co_return;
    }
    // The balloon can be destroyed during either wait below, which this reference notices and the
    // raw pointer does not; hence the check after each of them.
    engine::Ref<DialogueTextBox> box(_textBox);
    if (!box) co_return;
    // Named first: g++ 12 destroys a temporary made inside co_await twice.
    std::string table = data->TableReference();
    std::string entry = data->TableEntryKey();
    co_await _textBox->UpdateSentenceTextAsync(std::move(table), std::move(entry));
    if (!box) co_return;
    co_await _textBox->UpdateSkipTextAsync();
    if (!box) co_return;
    if (data->CharacterData()) _textBox->ShowCharacter(*data->CharacterData());
    _textBox->GetGameObject().SetActive(true);
}

// The balloon as its layout says; the skip button lies over the balloon, so a tap on the
// balloon completes a skippable step.
void HighlightView::UpdateTextAnchor() {
    auto* data = Data();
    if (!data->Config() || !_textBox) return;
    _textBox->Place(*data->Config());
    if (auto* rect =
            _skipButton ? _skipButton->GetGameObject().GetComponent<engine::ui::RectTransform>() : nullptr) {
        const auto& config = *data->Config();
        rect->SetAnchors(config.AnchorMin(), config.AnchorMax());
        rect->SetPivot(config.Pivot());
        // The padding shrinks the area on all sides: (40, 30) takes 80 off the width and 60 off
        // the height.
        rect->SetOffsetMin(config.Padding());
        rect->SetOffsetMax({-config.Padding().x, -config.Padding().y});
    }
}

void HighlightView::HandleSkipClicked() {
    if (_isShowCompleted) Skip();
}

// May run before Show, or without Enter, so each step checks whether there is something to undo.
void HighlightView::Exit() {
    DialogueView::Exit();
    // When the scene is unloaded the button may be gone before the view.
    if (_listening && _skipButton && !_skipButton->IsDestroyed())
        _skipButton->OnClick().RemoveListener(this, &HighlightView::HandleSkipClicked);
    _listening = false;
    // The icon's moves loop without end, so they have to be stopped here.
    if (_tapIcon) engine::tween::KillByTarget(_tapIcon);
    if (_paused) {
        _paused = false;
        if (auto* events = GameServices::GetService<IEventManager>())
            events->DispatchEvent<Events::TutorialUnPauseEvent>();
    }
}

}  // namespace Voredude::Dialogues
