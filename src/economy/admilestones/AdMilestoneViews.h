#pragma once
// The two views that draw the milestone track: AdProgressBarView (a filled bar with one marker
// per reward step and the gift at its end) and AdMilestoneView (one step's marker: the reward's
// picture and amount, a step check, a glow for the next step, a check once given).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace Voredude::Idle::OneAdOneHc {

class AdMilestonesProgressData;
class AdRewardMilestoneData;

class AdMilestoneView : public engine::Behaviour {
public:
    // `shopBonusPercent`: the last unlocked pet shop's bonus for this step.
    void Setup(const AdRewardMilestoneData& step, bool obtained, int shopBonusPercent);
    void PlayStepCompletedAnimation();
    void PlayHideCheckAnimation();
    void HandleMilestoneRetrieved();
    void ShowNextStep();
    void Reset();
    engine::Signal<>& OnStepCompletedAnimationFinished() { return _onStepCompletedAnimationFinished; }
    engine::ui::Text* Icon() const { return _rewardIcon; }
    bool IsChecked() const;
    bool IsNextStep() const;

    engine::ui::Text* _rewardIcon = nullptr;
    engine::ui::Text* _rewardText = nullptr;
    engine::GameObject* _stepCheck = nullptr;
    engine::GameObject* _stepGlow = nullptr;
    engine::GameObject* _rewardCheck = nullptr;

private:
    std::string _text;
    engine::Signal<> _onStepCompletedAnimationFinished;
};

class AdProgressBarView : public engine::Behaviour {
public:
    using MarkerFactory = std::function<AdMilestoneView*(engine::GameObject* container)>;

    // `bonus`: the last unlocked pet shop's bonus percent for a step (none: 0).
    void Setup(AdMilestonesProgressData* track, std::function<int(const AdRewardMilestoneData&)> bonus = {});
    void UpdateProgress();
    void ResetProgress();
    AdMilestoneView* GetMilestone(int index) const;
    const std::vector<AdMilestoneView*>& Markers() const { return _markers; }
    void OnDisable() override;

    engine::ui::Image* _progressBar = nullptr;
    engine::GameObject* _milestonesContainer = nullptr;
    engine::ui::Text* _gift = nullptr;
    std::string _closedGiftSprite, _openGiftSprite;
    float _milestoneTemplateYOffset = 10;
    float _fillAnimationDuration = 1;
    float _barWidth = 800;
    MarkerFactory _milestoneTemplate;

private:
    void UpdateNextStepIndicator(int progress, bool retrieved);

    AdMilestonesProgressData* _track = nullptr;
    std::vector<AdMilestoneView*> _markers;
    std::vector<engine::ScopedConnection> _listening;
};

}  // namespace Voredude::Idle::OneAdOneHc
