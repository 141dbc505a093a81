#pragma once
// The item of a booster-fragment reward: the reward's ticket and a bar of the booster's
// fragments that fills from what the player held before the reward to what the reward brings,
// and completes when a whole booster was collected. Shown after the reward has been given.
#include <string>

#include "economy/display/RewardItem.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine::ui

namespace Voredude::Idle::Rewards {

class BoosterFragmentReward;

class RewardBoosterItem : public RewardItem {
public:
    static constexpr const char* ShowReward = "ShowReward";
    static constexpr const char* TicketBarShow = "TicketBarShow";
    static constexpr const char* TicketBarHide = "TicketBarHide";
    static constexpr const char* BarComplete = "BarComplete";
    static constexpr const char* TicketClaim = "TicketClaim";

    void Setup(engine::SpritePtr rewardIcon, const std::string& amountText) override;
    // From the earned booster's fragments after the give.
    void GetTicketValues();
    void AnimateSliderFill();
    // "<value rounded, halves to even> / <max>".
    void UpdateSliderText(float value);
    void ShowSlider();
    void HideSlider();
    void StartTicketClaimAnim() { Play(TicketClaim); }
    void ShowTicketAnim() { Play(ShowReward); }
    void BarFilled() { Play(BarComplete); }
    void StartTicketGlow();

    bool BarCompletes() const { return _barCompletes; }
    int BarMaxValue() const { return _barMaxValue; }
    int BarStartingFragments() const { return _barStartingFragments; }
    int TicketLeftOverValue() const { return _ticketLeftOverValue; }
    // The last animation state played.
    const std::string& LastAnimation() const { return _lastAnimation; }

    // Designer fields.
    engine::GameObject* _ticketObject = nullptr;
    engine::ui::Image* _frontTicketImage = nullptr;
    engine::ui::Image* _backTicketImage = nullptr;
    engine::ui::CanvasGroup* _sliderGroup = nullptr;
    engine::ui::Image* _slider = nullptr;  // filled horizontally, 0 to 1
    engine::ui::Text* _sliderText = nullptr;
    BoosterFragmentReward* Booster = nullptr;

protected:
    void OnDestroy() override;

private:
    void Play(const std::string& state);

    int _ticketLeftOverValue = 0;
    int _barMaxValue = 0;
    bool _barCompletes = false;
    int _barStartingFragments = 0;
    std::string _lastAnimation;
    engine::tween::Sequence _sequence;
    engine::tween::Tween _fill, _count, _glow;
};

}  // namespace Voredude::Idle::Rewards
