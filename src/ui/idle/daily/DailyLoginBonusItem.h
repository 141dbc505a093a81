#pragma once
// One day of the login calendar on the daily bonus screen: "Day N", the day's rewards as text
// and its picture. A claimed day shows its mark, the used background and a transparent body;
// today's card takes the active background and its endless animations (pulse, turning stars,
// sheen) until it is claimed or disposed. A repeatable day keeps its background and only turns
// transparent when claimed.
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine::ui
namespace Voredude::Idle::DailyLoginBonus {
class DailyLoginReward;
}

namespace Voredude::Idle::UI::DailyLoginBonus {

class DailyLoginBonusItemAnimator : public engine::Behaviour {
public:
    void AnimateActiveDaily();
    // The claim: the looping animations stop, the white glow flashes (the callback runs at its
    // peak) and the check mark pops in.
    void AnimateRewardClaim(std::function<void()> onGlowAction);
    void CleanLoopingAnimations();
    void Dispose();
    bool HasLoopingAnimations() const { return !_loopingTweens.empty() || !_loopingSequences.empty(); }

    // Designer fields.
    engine::GameObject* _starGroup = nullptr;
    engine::ui::Image *_backStar1 = nullptr, *_backStar2 = nullptr;
    engine::GameObject* _glowGroup = nullptr;
    engine::ui::Image* _whiteGlow = nullptr;
    engine::ui::Image* _sheenLine = nullptr;
    engine::GameObject* _checkMark = nullptr;

protected:
    void OnDestroy() override { CleanLoopingAnimations(); }

private:
    std::vector<engine::tween::Tween> _loopingTweens;
    std::vector<engine::tween::Sequence> _loopingSequences;
    engine::tween::Sequence _claim;
};

class DailyLoginBonusItem : public engine::Behaviour {
public:
    void Setup(const Idle::DailyLoginBonus::DailyLoginReward& dailyReward, const std::string& dayText,
               int index);
    void SetActiveDaily();
    void SetRewardClaimed();
    void SetCardTransparent();
    void HandleClaimed();
    void Dispose();

    int DayIndex() const { return _dayIndex; }
    const std::string& DayLabel() const;
    const std::string& RewardLabel() const;
    bool IsClaimedMarkShown() const;
    DailyLoginBonusItemAnimator* Animator() const { return _itemAnimator; }

    // Designer fields.
    engine::ui::CanvasGroup* _bodyGroup = nullptr;
    float _bodyGroupTransparentValue = 0.7f;
    engine::ui::Text* _dayLabelText = nullptr;
    engine::ui::Text* _rewardLabel = nullptr;
    engine::ui::Image* _rewardSprite = nullptr;
    engine::ui::Image* _rewardStatusImage = nullptr;
    engine::ui::Image* _backImage = nullptr;
    bool _isRepeatable = false;
    engine::Color _usedBackColor{0.86f, 0.93f, 0.93f, 1};   // background of a claimed day
    engine::Color _activeBackColor{1.0f, 0.78f, 0.28f, 1};  // background of today

private:
    DailyLoginBonusItemAnimator* _itemAnimator = nullptr;
    int _dayIndex = 0;
};

// A small reward view: a picture and its amount.
class DailyBonusCardRewardItem : public engine::Behaviour {
public:
    void Setup(engine::SpritePtr rewardSprite, const std::string& rewardLabel);
    engine::SpritePtr RewardImage() const;
    void SetRewardImage(engine::SpritePtr sprite);
    const std::string& RewardAmountLabel() const;
    void SetRewardAmountLabel(const std::string& label);

    engine::ui::Image* _rewardImage = nullptr;
    engine::ui::Text* _rewardAmountLabel = nullptr;
};

}  // namespace Voredude::Idle::UI::DailyLoginBonus
