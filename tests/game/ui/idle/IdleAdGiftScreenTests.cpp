// The ad-gift screen's reward icons on its shipped scene: icon i shows reward i modulo the
// pool's size ("x" and the amount); a pool smaller than the icons is logged and repeats; a pool
// with no rewards hides the icons and is logged instead of dividing by zero.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "economy/adgift/IdleScreenAdPlacementGift.h"
#include "economy/currencies/CurrencyProvider.h"
#include "economy/rewards/Gift.h"
#include "economy/rewards/RewardGenerator.h"
#include "economy/rewards/RewardKinds.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/economy/EconomyTestSupport.h"
#include "level/controller/ControllerEvents.h"
#include "level/rules/events/LevelEvents.h"
#include "ui/idle/ads/AdScreens.h"
#include "ui/idle/ads/IdleAdGiftButton.h"

namespace {

using namespace economy_test;
using namespace Voredude::Idle::Rewards;
using Voredude::Idle::UI::IdleAdGiftScreen;

std::shared_ptr<Reward> Coins(int amount) {
    auto reward = std::make_shared<CurrencyReward>(Voredude::Currencies::CurrencyProvider::Find("coins"));
    reward->SetAmount(amount);
    return reward;
}

// An ad-gift service without a real clock: opening and stopping a window just flips a flag, and
// windows counts how often one was opened. AdGift hands out a plain pointer that is good for as
// long as this object lives.
class FakeAdGift : public Voredude::Idle::IIdleScreenAdPlacementGift {
public:
    explicit FakeAdGift(RewardList pool)
        : gift(std::make_shared<Gift>("ad_gift", std::make_shared<PredefinedRewardGenerator>(std::move(pool)),
                                      nullptr, Gift::GiftVisuals{})) {}
    Gift* AdGift() override { return gift.get(); }
    engine::Signal<>& OnAdClockStopped() override { return stopped; }
    void SetupAdPlacementGift() override {}
    void GiveAdPlacementGift() override {}
    bool IsAdPlacementActive() override { return running; }
    void InitializeAdGiftClock() override {
        running = true;
        ++windows;
    }
    void StopAdGiftClock() override {
        // The flag drops before the signal goes out, so a listener that asks IsAdPlacementActive
        // from its handler already gets false.
        running = false;
        stopped.Emit();
    }
    bool running = true;
    int windows = 0;
    std::shared_ptr<Gift> gift;
    engine::Signal<> stopped;
};

}  // namespace

TEST(IdleAdGiftScreen, TheIconsRepeatASmallPoolAndAnEmptyPoolHidesThem) {
    struct Case {
        const char* what;
        RewardList pool;
        std::vector<std::string> texts;  // "" for a hidden icon
        bool logged;
    };
    // With three rewards the fourth icon wraps around, 3 % 3 = 0, and shows "x10" again. With none
    // there is nothing to divide by, so the four icons are hidden. Both short pools are logged,
    // the full one is not.
    const std::vector<Case> cases{
        {"a full pool", {Coins(1), Coins(2), Coins(3), Coins(4)}, {"x1", "x2", "x3", "x4"}, false},
        {"a small pool", {Coins(10), Coins(20), Coins(30)}, {"x10", "x20", "x30", "x10"}, true},
        {"an empty pool", {}, {"", "", "", ""}, true},
    };
    for (const auto& c : cases) {
        // Each case gets its own world and service. The service is registered as a raw pointer to
        // a local, so it has to be deregistered before the end of the pass.
        EconomyWorld world;
        FakeAdGift adGift(c.pool);
        ServiceLocator::GameServices::RegisterService<Voredude::Idle::IIdleScreenAdPlacementGift>(&adGift);
        IdleAdGiftScreen::Build(world.engine.Scenes().ActiveScene());
        world.engine.RunFrames(1);
        auto* root = world.engine.Scenes().ActiveScene().Find(IdleAdGiftScreen::SceneName);
        auto* screen = root->GetComponent<IdleAdGiftScreen>();
        // Opened just before Setup, so messages from building the scene do not count.
        engine::LogCapture log;
        screen->Setup();
        std::vector<std::string> texts;
        // A hidden icon is recorded as an empty string whatever its text component still holds, so
        // the comparison covers visibility and text together.
        for (const auto& icon : screen->_rewardIcons)
            texts.push_back(icon.QuantityText->GetGameObject().ActiveSelf() ? icon.QuantityText->GetText()
                                                                            : "");
        EXPECT_EQ(texts, c.texts) << c.what;
        EXPECT_EQ(log.Contains("rewards in the pool for 4 icons."), c.logged) << c.what;
        screen->Dispose();
        engine::GameObject::Destroy(root);
        world.engine.RunFrames(1);
        ServiceLocator::GameServices::DeregisterService<Voredude::Idle::IIdleScreenAdPlacementGift>();
    }
}

// The ad-gift button: shown while the window runs; without one, a new 24-hour window opens only
// while the welcome-back offer runs; hidden during a level and when the gift is taken,
// evaluated again when the level-end screens finish.
TEST(IdleAdGiftButton, ShowsWhileTheWindowRunsOrTheWelcomeBackOfferOpensOne) {
    EconomyWorld world;
    FakeAdGift adGift({Coins(1)});
    ServiceLocator::GameServices::RegisterService<Voredude::Idle::IIdleScreenAdPlacementGift>(&adGift);
    bool welcomeBack = false;
    struct Case {
        const char* what;
        bool running, welcomeBack;
        bool shown;
        int windows;
    };
    // The last number is how many windows the button should open: none when one is already
    // running, none without the offer, and one when only the offer is active.
    for (const Case c :
         {Case{"a running window", true, false, true, 0}, Case{"nothing runs", false, false, false, 0},
          Case{"the welcome-back offer runs", false, true, true, 1}}) {
        // World and service are shared by the cases here, so the flag and the counter are set
        // afresh each time.
        adGift.running = c.running;
        adGift.windows = 0;
        welcomeBack = c.welcomeBack;
        auto* go = engine::GameObject::Create("IdleAdGiftButton", world.engine.Scenes().ActiveScene());
        auto* button = go->AddComponent<Voredude::Idle::IdleAdGiftButton>();
        // Replaced before the first frame runs, so the button's first evaluation sees the test's
        // answer. The lambda refers to the local above, which outlives each button.
        button->_isWelcomeBackOfferActive = [&welcomeBack] { return welcomeBack; };
        world.engine.RunFrames(2);
        EXPECT_EQ(button->IsShown(), c.shown) << c.what;
        EXPECT_EQ(adGift.windows, c.windows) << c.what;
        if (c.shown) {
            // In the offer case the window opened a moment ago has set running to true, so
            // evaluating again finds it active and the button stays.
            world.bus.DispatchEvent<Voredude::Gameplay::Events::LevelEndUIFinishedEvent>();
            EXPECT_TRUE(button->IsShown()) << c.what;
            adGift.StopAdGiftClock();
            // No frame runs in between: the button has to hide within the stop signal itself.
            EXPECT_FALSE(button->IsShown()) << c.what;
        }
        engine::GameObject::Destroy(go);
        // The old button is gone before the next case, so it cannot react to the same bus and
        // service alongside the new one.
        world.engine.RunFrames(1);
    }
    ServiceLocator::GameServices::DeregisterService<Voredude::Idle::IIdleScreenAdPlacementGift>();
}
