#pragma once
// The welcome-back screen: the rewards an absence earned (already granted before it opened),
// timed bonuses first, then one item per currency with the amounts summed; Collect flies the
// currencies to the HUD and the screen fades out and returns (once, however many flights end).
// Closing it opens the welcome-back bundle offer when its switch is on and the offer is active.
#include <memory>
#include <vector>

#include "ui/framework/screens/UIScreen.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class RectTransform;
}  // namespace engine::ui
namespace Voredude::Idle::Rewards {
class Reward;
}
namespace Voredude::UI {
struct ScreenData;
}

namespace Voredude::Idle::UI {

class WelcomeBackScreen final : public Voredude::UI::UIScreen {
public:
    static constexpr const char* SceneName = "WelcomeBackScreen";

    void Setup(const std::vector<std::shared_ptr<Rewards::Reward>>& generatedRewards);
    void Dispose() override;
    void HandleCollectButton();
    void HandleRewardGiven();
    // The items' texts, in row order (for tests and the test player).
    std::vector<std::string> ItemTexts() const;

    engine::ui::RectTransform* _horizontalLayoutGroup = nullptr;
    engine::ui::Button* _collectButton = nullptr;
    const Voredude::UI::ScreenData* _bundleScreenData = nullptr;

private:
    engine::GameObject* CreateRewardItem(const std::string& icon, const std::string& text);
    std::vector<std::shared_ptr<Rewards::Reward>> _earnedRewards;
    std::vector<engine::GameObject*> _items;
    bool _collected = false;
    bool _returned = false;
    bool _listening = false;
};

}  // namespace Voredude::Idle::UI
