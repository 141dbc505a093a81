/*
 * Feeds patience and other ratios into bars and places the icon bubble. PatienceMeter's Setup
 * connects the signals, sorts the handlers and applies the current level; the signals then drive
 * visibility and colours, while Update reads the ratio each frame and, from the final level on,
 * invokes a handler when the matching one changes. Punches and pulses share _currentSequence, so
 * starting one kills the other. MeterBase copies a ratio into its fill each frame, and PopupBase's
 * facing relies on the place stored by its Setup.
 */
#include "ui/framework/widgets/meters/PatienceMeter.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/ui/Image.h"
#include "ui/framework/widgets/meters/PopupViewData.h"
#include "ui/framework/widgets/transitions/UIFader.h"

namespace Voredude::Gameplay::View {

namespace tw = engine::tween;

namespace {
tw::Tween ScaleStep(engine::GameObject* target, float to, float seconds) {
    return tw::Scale(target, to, seconds).SetEase(tw::Ease::OutQuad);
}
}  // namespace

void PatienceMeter::Setup(ViewKit::Patience* patience) {
    // Old connections go first, so a second Setup hears nothing more from the previous source; a
    // null argument leaves the meter unbound.
    subscriptions_.clear();
    _patience = patience;
    if (!_patience) return;
    subscriptions_.emplace_back(_patience->OnPatienceDrainingChanged().Connect([this](bool draining) {
        if (draining)
            Show();
        else
            Hide();
    }));
    subscriptions_.emplace_back(_patience->OnPatienceLevelChanged().Connect(
        [this](int index) { HandlePatienceLevelChanged(index); }));
    // Highest threshold first, because Update keeps the last match and so ends on the lowest
    // threshold that still covers the ratio. Handlers added later stay unsorted until the next
    // Setup.
    std::stable_sort(_patienceLevelHandlers.begin(), _patienceLevelHandlers.end(),
                     [](const PatienceLevelHandler& a, const PatienceLevelHandler& b) {
                         return a.Threshold > b.Threshold;
                     });
    // The signal reports only later changes, so the present level is applied by hand, punch
    // included.
    HandlePatienceLevelChanged(_patience->CurrentPatienceLevelIndex());
}

void PatienceMeter::AddHandler(float threshold, void (PatienceMeter::*animation)()) {
    PatienceLevelHandler handler;
    handler.Threshold = threshold;
    handler.EventHandler = std::make_shared<engine::ui::UiEvent<>>();
    handler.EventHandler->AddListener([this, animation] { (this->*animation)(); });
    _patienceLevelHandlers.push_back(std::move(handler));
}

void PatienceMeter::OnDestroy() {
    subscriptions_.clear();
    _currentSequence.Kill();
}

void PatienceMeter::ApplyViewSet(engine::Color foreground, engine::Color background,
                                 const engine::SpritePtr& fill) {
    if (_fill) {
        _fill->SetColor(foreground);
        _fill->SetSprite(fill);
    }
    if (_background) {
        _background->SetColor(background);
        _background->SetSprite(fill);
    }
}

void PatienceMeter::HandlePatienceLevelChanged(int index) {
    _patienceLevelIndex = index;
    if (_data) {
        const auto& set = _data->GetColorSet(index);
        ApplyViewSet(set.Foreground, set.Background, set.Fill);
    }
    Punch();
}

void PatienceMeter::Punch() {
    // Stops whatever is running, a looping pulse included, so that two sequences do not scale the
    // background at once.
    _currentSequence.Kill();
    if (!_background) return;
    auto* target = &_background->GetGameObject();
    _currentSequence =
        tw::NewSequence().Append(ScaleStep(target, 1.2f, 0.3f)).Append(ScaleStep(target, 1.0f, 0.15f));
    _currentSequence.SetLink(target);
}

void PatienceMeter::Show() {
    if (_fader) _fader->Show();
}

void PatienceMeter::Hide() {
    if (_fader) _fader->Hide();
}

// Stops the old animation before the caller builds its own. The caller has to store the result in
// _currentSequence, or the next punch or pulse could not kill it.
tw::Sequence PatienceMeter::NewPulse() {
    _currentSequence.Kill();
    return tw::NewSequence();
}

void PatienceMeter::HalfPatienceAnim() {
    auto seq = NewPulse();
    if (!_background) return;
    auto* t = &_background->GetGameObject();
    seq.Append(ScaleStep(t, 1.2f, 0.2f))
        .Append(ScaleStep(t, 1, 0.1f))
        .Append(ScaleStep(t, 1.2f, 0.2f))
        .Append(ScaleStep(t, 1, 0.1f));
    seq.SetLink(t);
    _currentSequence = seq;
}

void PatienceMeter::QuarterPatienceAnim() {
    auto seq = NewPulse();
    if (!_background) return;
    auto* t = &_background->GetGameObject();
    seq.Append(ScaleStep(t, 1.2f, 0.2f)).Append(ScaleStep(t, 1, 0.1f)).SetLoops(-1, tw::LoopType::Restart);
    seq.SetLink(t);
    _currentSequence = seq;
}

void PatienceMeter::EndPatienceAnim() {
    auto seq = NewPulse();
    if (!_background) return;
    auto* t = &_background->GetGameObject();
    // The pulse repeats until the next level change punches over it; it never completes, so it
    // does not hide the meter.
    seq.Append(ScaleStep(t, 1.2f, 0.2f))
        .Append(ScaleStep(t, 1, 0.1f))
        .Append(ScaleStep(t, 1.2f, 0.2f))
        .Append(ScaleStep(t, 1, 0.1f))
        .AppendInterval(0.4f)
        .SetLoops(-1, tw::LoopType::Restart);
    seq.SetLink(t);
    _currentSequence = seq;
}

void PatienceMeter::Update(float) {
    if (!_patience) return;
    float ratio = _patience->Ratio();
    if (_fill) _fill->SetFillAmount(ratio);
    if (_patienceLevelIndex < _patience->FinalPatienceLevel()) return;
    std::optional<PatienceLevelHandler> chosen;
    // With thresholds 0.5 and 0.25, a ratio of 0.4 matches only 0.5, 0.2 matches both and keeps
    // 0.25, and 0.6 matches none.
    for (auto& h : _patienceLevelHandlers)
        if (h.Threshold >= ratio) chosen = h;
    // Invokes on a change rather than every frame, which would keep restarting the pulse before it
    // could grow.
    if (chosen == _currentPatienceLevelHandler) return;
    _currentPatienceLevelHandler = chosen;
    if (chosen && chosen->EventHandler) chosen->EventHandler->Invoke();
}

void MeterBase::ResetMeter() {
    // Unbinding keeps Update from overwriting the full bar on the next frame.
    _hasMeter = nullptr;
    if (_fill) _fill->SetFillAmount(1);
}

void MeterBase::SetFillSprite(engine::SpritePtr sprite) {
    if (_fill) _fill->SetSprite(std::move(sprite));
}

void MeterBase::SetBackgroundSprite(engine::SpritePtr sprite) {
    if (_background) _background->SetSprite(std::move(sprite));
}

void MeterBase::Update(float) {
    if (_hasMeter && _fill) _fill->SetFillAmount(_hasMeter->Ratio());
}

// Run this before SetFacingDirection and while the popup is at its right-facing place, since that
// place is what gets mirrored.
void PopupBase::Setup() {
    _startPosition = GetGameObject().LocalPosition();
}

void PopupBase::Show() {
    if (_uiFader) _uiFader->Show();
}

void PopupBase::Hide() {
    if (_uiFader) _uiFader->Hide();
}

void PopupBase::SetBackgroundColor(engine::Color color) {
    if (_background) _background->SetColor(color);
}

void PopupBase::SetForegroundColor(engine::Color color) {
    if (_foreground) _foreground->SetColor(color);
}

void PopupBase::SetIcon(engine::SpritePtr icon) {
    if (!_icon) return;
    _icon->SetSprite(std::move(icon));
    _icon->GetGameObject().SetActive(true);
}

void PopupBase::SetFacingDirection(bool right) {
    // Works from the stored place, not the current one, so repeated calls do not flip back: a
    // stored x of 2 gives -2 for left every time.
    engine::Vector3 p = _startPosition;
    if (!right) p.x = -p.x;
    GetGameObject().SetLocalPosition(p);
    if (auto* background = GetBackground()) {
        // A half turn about the vertical axis is a mirror of x in the plane.
        engine::Vector3 s = background->LocalScale();
        s.x = right ? std::fabs(s.x) : -std::fabs(s.x);
        background->SetLocalScale(s);
    }
}

engine::GameObject* PopupBase::GetBackground() const {
    return _background ? &_background->GetGameObject() : nullptr;
}

}  // namespace Voredude::Gameplay::View
