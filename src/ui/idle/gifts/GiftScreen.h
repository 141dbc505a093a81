#pragma once
// The gift screen: the reveal of an announced gift. The box drops in (after a second), waits
// for a tap, opens, and lays out what it held grouped by kind: currencies (flown to the HUD at
// once), booster fragments (with their bar), boosters, timed bonuses. Collect flies the boosters
// to the HUD, fades the screen out and returns from it. Opening the box is the moment the gift
// is granted: the screen only raises OnGiftClaimmed; its idle event (OpenGiftEvent) grants.
//
// The box's two clips ("Drop", "Opening") are tweens of GiftBoxAnimator, whose ends reach the
// screen through GiftScreenAnimationCallbacks, as a designer's clip-end events would.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/tween/Tween.h"
#include "ui/framework/screens/UIScreen.h"
#include "ui/level/screens/LevelScreens.h"

namespace engine {
class Scene;
}
namespace engine::ui {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace engine::ui
namespace Voredude::Boosters {
class Booster;
}
namespace Voredude::Idle::Rewards {
class GiftEarnedEvent;
class Reward;
class RewardItem;
}  // namespace Voredude::Idle::Rewards
namespace Voredude::View {
class UIFader;
}

namespace Voredude::Idle::UI {

class GiftScreen;

// Plays the box's clips. Each clip calls its end back once, unless another clip replaced it.
class GiftBoxAnimator : public engine::Behaviour {
public:
    static constexpr const char* Drop = "Drop";
    static constexpr const char* Open = "Opening";
    void Play(const std::string& state);
    const std::string& CurrentState() const { return _state; }

    // Designer fields.
    engine::GameObject* _box = nullptr;  // drops in
    engine::GameObject* _lid = nullptr;  // flies off on opening
    std::function<void()> _onDropEnd, _onOpenEnd;

protected:
    void OnDestroy() override;

private:
    void ShowLid(bool show);

    std::string _state;
    engine::tween::Sequence _clip;
};

// The clip-end events of the box: they pass the ends to the screen.
class GiftScreenAnimationCallbacks : public engine::Behaviour {
public:
    void OnGiftDropEnd();
    void OnGiftOpenEnd();
    GiftScreen* _giftScreen = nullptr;
};

class GiftScreen : public ::Voredude::UI::UIScreen {
public:
    static constexpr const char* SceneName = "GiftScreen";
    static constexpr const char* TableName = "GiftScreen";
    static constexpr const char* BoosterFragmentType = "booster_fragments";

    // The player opened the box.
    engine::Signal<> OnGiftClaimmed;

    void Setup() override;
    void Setup(std::shared_ptr<Rewards::GiftEarnedEvent> giftEarnedEvent);
    void Dispose() override;
    void HandleReturnInput() override;

    void HandleIntroAnimationCompleted();
    void HandleOpenGiftButton();
    void OpenGift();
    void HandleReceiveGiftButton();

    // What the reveal shows, for its tests.
    const std::vector<Rewards::RewardItem*>& RewardItems() const { return _rewardItems; }
    const std::vector<Boosters::Booster*>& EarnedBoosters() const { return earnedBoostersList; }
    bool IsClosedBoxShown() const;
    bool IsOpenedBoxShown() const;

    static void Build(engine::Scene& scene);

    // Designer fields.
    engine::ui::Button* _openGiftButton = nullptr;
    engine::ui::Button* _receiveGiftButton = nullptr;
    View::UIFader* _fader = nullptr;
    engine::ui::Image *_giftImage = nullptr, *_giftGlow = nullptr, *_giftOpened = nullptr,
                      *_giftLid = nullptr, *_giftDetail1 = nullptr, *_giftDetail2 = nullptr;
    engine::GameObject* _openedGiftObject = nullptr;
    engine::GameObject* _closedGiftObject = nullptr;
    engine::GameObject* _horizontalLayoutGroup = nullptr;
    GiftBoxAnimator* _closedGiftAnimator = nullptr;
    engine::ui::CanvasGroup* _idleGroup = nullptr;
    engine::GameObject* _openGiftBtnTextObject = nullptr;
    engine::ui::Text* _titleText = nullptr;

private:
    enum class Template { Reward, BoosterFragment, Timed };

    engine::Task<> PlayGiftDrop();
    engine::Task<> DelayedSpawnReward();
    void SpawnEarnedCurrencyRewards();
    void SpawnEarnedBoosterFragments();
    void SpawnEarnedBoosters();
    void SpawnEarnedTimedBonuses();
    Rewards::RewardItem* CreateRewardItem(Template kind);
    void AddEarnedBooster(Boosters::Booster* booster);
    void HandleFadeFinished(bool shown);
    void PlayIdleAudio();
    void PlayOpenAudio();

    std::vector<std::shared_ptr<Rewards::Reward>> _earnedRewards;
    std::shared_ptr<Rewards::GiftEarnedEvent> _giftEarnedEvent;
    std::vector<Boosters::Booster*> earnedBoostersList;
    std::vector<Rewards::RewardItem*> _rewardItems;
    Gameplay::UI::ClickBindings _handlers;
    engine::ScopedConnection _fadeListener;
    engine::tween::Tween _idleFade, _labelPulse;
    bool _rewardsLaidOut = false;
    bool _collecting = false;
};

}  // namespace Voredude::Idle::UI
