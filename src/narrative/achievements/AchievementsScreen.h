#pragma once
// The achievements screen: the achievements of every unlocked pet shop as cards, the closest to
// its next tier first, with the tiers received out of the tiers available. A card shows the
// title, the description with the current target, a progress bar, a star per tier (lit once
// claimed) and the current tier's reward; its claim button pays a reached tier, its go button
// leads where the achievement progresses. Cards are made one per frame and only those inside
// the scrolling list's viewport are drawn. The badge (RewardsReminder) counts waiting rewards.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"
#include "ui/framework/screens/UIScreen.h"
#include "ui/level/screens/LevelScreens.h"

namespace engine {
class Scene;
}
namespace engine::ui {
class Button;
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine::ui
namespace Voredude::Currencies {
class Cost;
}

namespace Voredude::Achievements {

class Achievement;
class IAchievementSystem;

class AchievementView : public engine::Behaviour {
public:
    static constexpr const char* AchievementsTable = "Achievements";

    void Setup(Achievement* item);
    void UpdateLayout();
    void SetupReward(const Currencies::Cost* reward);
    void Show();
    void Hide();
    void HandleClaimButtonClicked();
    void HandleGoButtonClicked();
    Achievement* Item() const { return _item; }

    // Designer fields.
    engine::ui::RectTransform* _rectangle = nullptr;
    engine::GameObject* _viewRectangle = nullptr;
    engine::ui::Button* _claimButton = nullptr;
    engine::ui::Button* _goButton = nullptr;
    engine::ui::Text* _icon = nullptr;
    engine::ui::Image* _progressBarFill = nullptr;
    engine::GameObject* _progressBar = nullptr;
    engine::GameObject* _progressBarComplete = nullptr;
    std::vector<engine::ui::Text*> _stars;
    engine::GameObject* _completeCheckmark = nullptr;
    engine::ui::Image* _card = nullptr;
    engine::ui::Image* _ribbon = nullptr;
    engine::ui::Text* _titleText = nullptr;
    engine::ui::Text* _descriptionText = nullptr;
    engine::ui::Text* _rewardText = nullptr;
    engine::ui::Text* _progressText = nullptr;

protected:
    void OnDestroy() override;

private:
    void HandleClaimComplete(const Currencies::Cost& reward);
    void OpenUpgradeScreen();

    IAchievementSystem* _achievementSystem = nullptr;
    Achievement* _item = nullptr;
    Gameplay::UI::ClickBindings _handlers;
    engine::ScopedConnection _claimDelay;
};

class AchievementsScreen : public UI::UIScreen {
public:
    static constexpr const char* SceneName = "AchievementsScreen";
    static constexpr const char* ScreenTable = "AchievementsScreen";

    void Setup() override;
    void Dispose() override;
    static void Build(engine::Scene& scene);

    const std::vector<AchievementView*>& Views() const { return _achievementViews; }
    // Set up, and all cards made (they are made one per frame after the first).
    bool IsFilled() const { return _setUp && _pending.empty(); }
    void ValidateVisibleItems();

    // Designer fields.
    std::function<AchievementView*(engine::GameObject* parent)> _itemTemplate;
    engine::ui::ScrollRect* _scrollView = nullptr;
    engine::ui::RectTransform* _viewport = nullptr;
    engine::ui::RectTransform* _content = nullptr;
    engine::ui::Text* _counterText = nullptr;
    engine::ui::Button* _closeButton = nullptr;

protected:
    void Update(float deltaTime) override;

private:
    void UpdateCounter();
    void CreateAchievements(std::vector<Achievement*> achievements);
    void CreateItem(Achievement* achievement);
    void LayoutContent();
    void ClearViews();

    IAchievementSystem* _achievementSystem = nullptr;
    std::vector<AchievementView*> _achievementViews;
    std::vector<Achievement*> _pending;
    engine::ScopedConnection _claimed;
    int _scrollListener = -1;
    bool _setUp = false;
    Gameplay::UI::ClickBindings _handlers;
};

// The badge of the map's interface: how many rewards wait to be claimed, hidden at none.
class RewardsReminder : public engine::Behaviour {
public:
    void UpdateLayout();

    engine::GameObject* _reminder = nullptr;
    engine::ui::Text* _counterText = nullptr;

protected:
    void Start() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    void Attach();

    IAchievementSystem* _achievementSystem = nullptr;
    engine::ScopedConnection _claimed, _available;
};

}  // namespace Voredude::Achievements
