/*
 * Draws the ad milestone track: a bar that fills with progress and one marker per step.
 * AdProgressBarView::Setup creates the markers from the track and listens to them. When progress
 * grows, UpdateProgress first fills the bar, then tells the marker just reached to show its reward
 * as retrieved; that marker's finished signal makes the bar highlight the next one. The track
 * holds the progress, while the markers keep only what they display.
 */
#include "economy/admilestones/AdMilestoneViews.h"

#include "economy/admilestones/AdMilestonesProgressData.h"
#include "economy/rewards/RewardKinds.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/level/screens/LevelScreens.h"

namespace Voredude::Idle::OneAdOneHc {

namespace {
constexpr float kMarkSeconds = 0.4f;
}

// ---- AdMilestoneView ----------------------------------------------------------------------

void AdMilestoneView::Setup(const AdRewardMilestoneData& step, bool obtained, int shopBonusPercent) {
    // A marker starts without a highlight; the bar chooses the next step after all markers exist.
    if (_stepGlow) _stepGlow->SetActive(false);
    if (_stepCheck) _stepCheck->SetActive(false);
    if (_rewardCheck) {
        _rewardCheck->SetActive(obtained);
        _rewardCheck->SetLocalScale({1, 1, 1});
    }
    auto* reward = step.Reward();
    if (_rewardIcon && reward) _rewardIcon->SetText(Gameplay::UI::SpriteTag(reward->Icon()));
    // Timed bonuses show whole minutes, with any fraction cut off, such as "15m"; other rewards
    // show an amount, such as "x50".
    if (auto* timed = dynamic_cast<Rewards::TimedBonusReward*>(reward)) {
        _text = std::to_string(static_cast<int>(timed->DurationInMinutes())) + "m";
    } else if (reward) {
        int amount = reward->Amount();
        // Integer arithmetic rounds the bonus down: amount 50 with 25 percent adds 1250 / 100 = 12
        // and shows "x62".
        if (step.ShouldApplyBonus()) amount += amount * shopBonusPercent / 100;
        _text = "x" + std::to_string(amount);
    }
    // An obtained step hides its label, but _text keeps it so PlayHideCheckAnimation can bring it
    // back.
    if (_rewardText) _rewardText->SetText(obtained ? "" : _text);
}

bool AdMilestoneView::IsChecked() const {
    return _rewardCheck && _rewardCheck->ActiveSelf();
}

bool AdMilestoneView::IsNextStep() const {
    return _stepGlow && _stepGlow->ActiveSelf();
}

void AdMilestoneView::PlayStepCompletedAnimation() {
    if (_stepGlow) _stepGlow->SetActive(false);
    if (_rewardIcon) _rewardIcon->GetGameObject().SetLocalScale({1, 1, 1});
    if (!_stepCheck || !_stepCheck->ActiveSelf()) {
        // With no visible step check there is nothing to shrink, so the signal fires at once; the
        // bar waits for it to move the highlight on.
        _onStepCompletedAnimationFinished.Emit();
        return;
    }
    engine::tween::Scale(_stepCheck, 0.0f, kMarkSeconds)
        .SetEase(engine::tween::Ease::InBack)
        .OnComplete([this] {
            // The check is deactivated only after it has shrunk, and before the signal, so
            // listeners find this step already cleared.
            if (_stepCheck) _stepCheck->SetActive(false);
            _onStepCompletedAnimationFinished.Emit();
        });
}

void AdMilestoneView::PlayHideCheckAnimation() {
    if (!_rewardCheck) return;
    engine::tween::Scale(_rewardCheck, 0.0f, kMarkSeconds)
        .SetEase(engine::tween::Ease::InBack)
        .OnComplete([this] {
            if (_rewardCheck) _rewardCheck->SetActive(false);
            // The label returns once the check is gone, so the two do not overlap.
            if (_rewardText) _rewardText->SetText(_text);
        });
}

void AdMilestoneView::HandleMilestoneRetrieved() {
    PlayStepCompletedAnimation();
    if (_rewardCheck) {
        _rewardCheck->SetActive(true);
        // Starts from zero scale so the check grows into view; without this an already full-sized
        // check would have nothing to animate.
        _rewardCheck->SetLocalScale({0, 0, 1});
        engine::tween::Scale(_rewardCheck, 1.0f, kMarkSeconds).SetEase(engine::tween::Ease::OutBack);
    }
    if (_rewardText) _rewardText->SetText("");
}

void AdMilestoneView::ShowNextStep() {
    if (_stepCheck) {
        _stepCheck->SetActive(true);
        _stepCheck->SetLocalScale({0, 0, 1});
        engine::tween::Scale(_stepCheck, 1.0f, kMarkSeconds).SetEase(engine::tween::Ease::OutBack);
    }
    // The enlarged icon marks the next step until PlayStepCompletedAnimation sets it back to
    // normal size.
    if (_rewardIcon) _rewardIcon->GetGameObject().SetLocalScale({1.2f, 1.2f, 1});
    if (_stepGlow) _stepGlow->SetActive(true);
}

void AdMilestoneView::Reset() {
    PlayStepCompletedAnimation();
    PlayHideCheckAnimation();
}

// ---- AdProgressBarView --------------------------------------------------------------------

void AdProgressBarView::Setup(AdMilestonesProgressData* track,
                              std::function<int(const AdRewardMilestoneData&)> bonus) {
    _track = track;
    // Connections to the old markers are dropped before those markers are destroyed, and Setup can
    // then rebuild the bar for another track.
    _listening.clear();
    for (auto* marker : _markers) engine::GameObject::Destroy(&marker->GetGameObject());
    _markers.clear();
    if (!_track) return;
    if (_gift)
        _gift->SetText(Gameplay::UI::SpriteTag(_track->IsGiftOpened() ? _openGiftSprite : _closedGiftSprite));
    if (_progressBar) _progressBar->SetFillAmount(_track->ProgressRatio());
    const auto& steps = _track->Milestones();
    const int n = static_cast<int>(steps.size());
    for (int i = 0; i < n && _milestoneTemplate; ++i) {
        auto* marker = _milestoneTemplate(_milestonesContainer ? _milestonesContainer : &GetGameObject());
        if (!marker) continue;
        if (auto* rect = marker->GetGameObject().GetComponent<engine::ui::RectTransform>()) {
            // Splits the bar into n + 1 equal gaps so no marker sits on an end. With width 400 and
            // three steps, the markers stand at -100, 0 and 100 around the centre.
            float x = -_barWidth / 2 + _barWidth / static_cast<float>(n + 1) * static_cast<float>(i + 1);
            rect->SetAnchoredPosition({x, -_milestoneTemplateYOffset});
        }
        marker->Setup(steps[static_cast<size_t>(i)], _track->IsRewardRetrieved(i),
                      bonus ? bonus(steps[static_cast<size_t>(i)]) : 0);
        // Progress is read when the signal fires, not when connecting, so the highlight follows
        // the track's current state.
        _listening.push_back(marker->OnStepCompletedAnimationFinished().Connect([this] {
            if (_track) UpdateNextStepIndicator(_track->Progress(), _track->IsGiftOpened());
        }));
        _markers.push_back(marker);
    }
    UpdateNextStepIndicator(_track->Progress(), _track->IsGiftOpened());
}

void AdProgressBarView::UpdateNextStepIndicator(int progress, bool retrieved) {
    // Progress counts completed steps, so it is also the index of the next one: progress 2
    // highlights the third marker. When it equals the marker count, or the gift is opened, nothing
    // is highlighted.
    if (!retrieved && progress >= 0 && progress < static_cast<int>(_markers.size()))
        _markers[static_cast<size_t>(progress)]->ShowNextStep();
}

void AdProgressBarView::UpdateProgress() {
    if (!_track || !_progressBar) return;
    if (_gift && _track->IsGiftOpened()) _gift->SetText(Gameplay::UI::SpriteTag(_openGiftSprite));
    engine::tween::FillAmount(_progressBar, _track->ProgressRatio(), _fillAnimationDuration)
        .OnComplete([this] {
            if (!_track) return;
            // Runs after the fill ends. The step just completed is one below the progress:
            // progress 3 marks index 2, and progress 0 marks none.
            int p = _track->Progress();
            if (p > 0 && p - 1 < static_cast<int>(_markers.size()))
                _markers[static_cast<size_t>(p - 1)]->HandleMilestoneRetrieved();
        });
}

void AdProgressBarView::ResetProgress() {
    if (_gift) _gift->SetText(Gameplay::UI::SpriteTag(_closedGiftSprite));
    for (auto* marker : _markers) marker->Reset();
    if (_progressBar) engine::tween::FillAmount(_progressBar, 0, _fillAnimationDuration);
    // Passes the starting state directly instead of reading it from the track, so the first marker
    // is highlighted.
    UpdateNextStepIndicator(0, false);
}

AdMilestoneView* AdProgressBarView::GetMilestone(int index) const {
    if (_markers.empty()) return nullptr;
    if (index < 0) index = 0;
    // Out-of-range indexes are clamped to the nearest marker: with five markers, -3 gives the
    // first and 9 the last. Null comes back only when there are no markers.
    if (index >= static_cast<int>(_markers.size())) index = static_cast<int>(_markers.size()) - 1;
    return _markers[static_cast<size_t>(index)];
}

void AdProgressBarView::OnDisable() {
    // Releases the marker connections, so a finishing animation no longer moves the highlight;
    // Setup makes new ones.
    _listening.clear();
}

}  // namespace Voredude::Idle::OneAdOneHc
