/*
 * Shows a fragment reward that has already been given by working back to the bar's state before
 * it. Setup computes the bar values, draws the starting state and plays the entrance;
 * AnimateSliderFill then runs the bar and its number to the end state. Both rely on the values
 * from GetTicketValues. The running tweens are kept in members so that a new start or the item's
 * destruction can stop them.
 */
#include "economy/display/RewardBoosterItem.h"

#include <cmath>

#include "economy/boosters/Booster.h"
#include "economy/rewards/RewardKinds.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Voredude::Idle::Rewards {

// Records the state's name for LastAnimation and switches the bar's visibility; the other states
// change nothing else here.
void RewardBoosterItem::Play(const std::string& state) {
    _lastAnimation = state;
    // The bar shows while its show animation is the last one played.
    if (state == TicketBarShow && _sliderGroup) _sliderGroup->SetAlpha(1);
    if (state == TicketBarHide && _sliderGroup) _sliderGroup->SetAlpha(0);
}

void RewardBoosterItem::Setup(engine::SpritePtr rewardIcon, const std::string& amountText) {
    // Starts at zero size so the elastic scale can pop the item in over 0.5 s; ShowReward follows
    // 1.5 s later, 2 s after the start.
    GetGameObject().SetLocalScale({0, 0, 1});
    _sequence.Kill();
    _sequence =
        engine::tween::NewSequence()
            .Append(
                engine::tween::Scale(&GetGameObject(), 1.0f, 0.5f).SetEase(engine::tween::Ease::OutElastic))
            .AppendInterval(1.5f)
            .AppendCallback([this] { Play(ShowReward); })
            .SetLink(&GetGameObject());
    // Has to come before the bar and its text are set, as both use the maximum and the starting
    // value found here.
    GetTicketValues();
    if (_slider)
        _slider->SetFillAmount(_barMaxValue > 0 ? static_cast<float>(_barStartingFragments) / _barMaxValue
                                                : 0);
    UpdateSliderText(static_cast<float>(_barStartingFragments));
    RewardItem::Setup(std::move(rewardIcon), amountText);
}

void RewardBoosterItem::GetTicketValues() {
    auto* booster = Booster ? Booster->EarnedBooster() : nullptr;
    const int max = booster ? booster->MaximumFragments() : 0;
    const int held = booster ? booster->Fragments() : 0;
    const int amount = Booster ? Booster->Amount() : 0;
    // Whole boosters in the reward. They leave the held fragments as they were, so only the
    // remainder is subtracted below: with a maximum of 10, amount 23 and 4 held, the bar starts at
    // 4 - 3 = 1 and completes.
    const int k = max > 0 ? amount / max : 0;
    _barCompletes = k > 0;
    int starting = held - (k == 0 ? amount : (max > 0 ? amount % max : 0));
    // Below zero means the fragments rolled over into a booster. With a maximum of 10, amount 3
    // and 2 held now, 2 - 3 = -1 becomes 9: the bar started at 9 and filled up.
    if (starting < 0) {
        _barCompletes = true;
        starting += max;
    }
    _ticketLeftOverValue = held;
    _barMaxValue = max;
    _barStartingFragments = starting;
}

void RewardBoosterItem::AnimateSliderFill() {
    const int amount = Booster ? Booster->Amount() : 0;
    const float start = static_cast<float>(_barStartingFragments);
    // A completed bar stops at the maximum, and the fragments beyond it are left to
    // TicketLeftOverValue. Otherwise it ends at what is held now, such as 2 + 3 = 5.
    const float end = _barCompletes ? static_cast<float>(_barMaxValue) : start + amount;
    _fill.Kill();
    _count.Kill();
    if (_slider) {
        const float target = _barCompletes ? 1.0f : (_barMaxValue > 0 ? end / _barMaxValue : 0);
        auto fill = engine::tween::FillAmount(_slider, target, 0.5f).SetLink(&GetGameObject());
        if (_barCompletes) fill.OnComplete([this] { Play(BarComplete); });
        _fill = fill;
    }
    // The number lives in shared storage because both tween callbacks use it after this method has
    // returned.
    auto value = std::make_shared<float>(start);
    _count = engine::tween::To([value] { return *value; },
                               [this, value](float v) {
                                   *value = v;
                                   UpdateSliderText(v);
                               },
                               end, 0.5f)
                 .SetLink(&GetGameObject());
}

void RewardBoosterItem::UpdateSliderText(float value) {
    if (!_sliderText) return;
    const auto shown = static_cast<long long>(std::nearbyint(value));  // halves to the even number
    _sliderText->SetText(std::to_string(shown) + " / " + std::to_string(_barMaxValue));
}

void RewardBoosterItem::ShowSlider() {
    Play(TicketBarShow);
}

void RewardBoosterItem::HideSlider() {
    // Shares _sequence with Setup, so calling this ends whatever is left of the entrance. The bar
    // hides after 3 s.
    _sequence.Kill();
    _sequence = engine::tween::NewSequence()
                    .AppendInterval(3)
                    .AppendCallback([this] { Play(TicketBarHide); })
                    .SetLink(&GetGameObject());
}

void RewardBoosterItem::StartTicketGlow() {
    _glow.Kill();
    if (!_frontTicketImage) return;
    auto* front = _frontTicketImage;
    auto* back = _backTicketImage;
    // The front ticket's color drives the tween and the back one copies it, so the two stay in
    // step on the way to white.
    _glow = engine::tween::To([front] { return front->GetColor(); },
                              [front, back](engine::Color c) {
                                  front->SetColor(c);
                                  if (back) back->SetColor(c);
                              },
                              engine::Color::White(), 18)
                .SetLink(&GetGameObject());
}

void RewardBoosterItem::OnDestroy() {
    // The callbacks capture this item, so they are stopped before it goes; the base class then
    // stops the star.
    _sequence.Kill();
    _fill.Kill();
    _count.Kill();
    _glow.Kill();
    RewardItem::OnDestroy();
}

}  // namespace Voredude::Idle::Rewards
