// The gift screen's reveal in a headless scene with the real save modules: the box drops in
// after a second and opens only by a tap on its button; opening grants the gift once (a second
// tap replays the opening but grants nothing more); the rewards are laid out grouped by kind
// (currencies summed and flown to the HUD at once, boosters summed, one item per timed bonus);
// collecting flies the boosters and returns; the back key opens, then collects, never leaves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/boosters/Booster.h"
#include "economy/currencies/AnimateCurrencyEarnedEvent.h"
#include "economy/currencies/CurrencyProvider.h"
#include "economy/display/RewardItem.h"
#include "economy/rewards/Gift.h"
#include "economy/rewards/GiftEarnedEvent.h"
#include "economy/rewards/RewardGenerator.h"
#include "economy/rewards/RewardKinds.h"
#include "economy/timedbonus/TimedBonusSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerInjector.h"
#include "engine/ui/Text.h"
#include "game/economy/EconomyTestSupport.h"
#include "idle/events/AnimatedBoosterEarnedEvent.h"
#include "ui/idle/gifts/GiftScreen.h"
#include "ui/idle/offers/OfferScreenScenes.h"
#include "ui/idle/offers/WelcomeBackScreen.h"

namespace {

using namespace economy_test;
using namespace Voredude::Idle::Rewards;
using Voredude::Idle::UI::GiftScreen;

std::shared_ptr<CurrencyReward> Currency(const char* id, int amount) {
    auto reward = std::make_shared<CurrencyReward>(Voredude::Currencies::CurrencyProvider::Find(id));
    reward->SetAmount(amount);
    return reward;
}

std::shared_ptr<BoosterReward> BoosterOf(EconomyWorld& world, const char* id, int amount) {
    auto reward = std::make_shared<BoosterReward>(world.Booster(id));
    reward->SetAmount(amount);
    return reward;
}

std::shared_ptr<TimedBonusReward> Timed(EconomyWorld& world, const char* id, float minutes) {
    return std::make_shared<TimedBonusReward>(world.timedBonuses->GetTimedBonusFromID(id), std::nullopt,
                                              minutes);
}

// What the HUD is asked to fly.
struct Flights {
    explicit Flights(Voredude::KVEventManager& bus) : bus_(bus) {
        bus_.AddEventListener<Voredude::Currencies::AnimateCurrencyEarnedEvent>(this, &Flights::Currency);
        bus_.AddEventListener<Voredude::Idle::Events::AnimatedBoosterEarnedEvent>(this, &Flights::Boosters);
    }
    ~Flights() {
        bus_.RemoveEventListener<Voredude::Currencies::AnimateCurrencyEarnedEvent>(this, &Flights::Currency);
        bus_.RemoveEventListener<Voredude::Idle::Events::AnimatedBoosterEarnedEvent>(this,
                                                                                     &Flights::Boosters);
    }
    void Currency(Voredude::Currencies::AnimateCurrencyEarnedEvent* e) {
        for (const auto& entry : e->Amount().CostData())
            currencies.push_back(entry.Currency->Id() + " " + std::to_string(entry.Cost));
    }
    void Boosters(Voredude::Idle::Events::AnimatedBoosterEarnedEvent* e) {
        for (auto* booster : e->EarnedBoosters) boosters.push_back(booster->ID());
    }
    std::vector<std::string> currencies, boosters;

private:
    Voredude::KVEventManager& bus_;
};

// The shipped screen's scene built in the world, set up as its idle event sets it up (the
// box's opening grants the gift).
struct Reveal {
    Reveal(EconomyWorld& world, RewardList rewards) : world(world) {
        auto generator = std::make_shared<PredefinedRewardGenerator>(std::move(rewards));
        gift = std::make_shared<Gift>("small_gift", generator, nullptr,
                                      Gift::GiftVisuals{"small_gift", "sparkles", "party", "small_gift",
                                                        "ribbon", "star", "small_gift"});
        gift->GenerateGiftRewards();
        ScopedGiftListener heard(world.bus, event);
        gift->GiveGift("test");
        GiftScreen::Build(world.engine.Scenes().ActiveScene());
        world.engine.RunFrames(1);
        root = world.engine.Scenes().ActiveScene().Find(GiftScreen::SceneName);
        screen = root->GetComponent<GiftScreen>();
        returned = screen->OnReturn().Connect([this](Voredude::UI::IUIScreen*) { ++returns; });
        screen->Setup();
        screen->Setup(event);
        claimed = screen->OnGiftClaimmed.Connect([this] { event->GiveGift(); });
    }
    ~Reveal() {
        engine::GameObject::Destroy(root);
        world.engine.RunFrames(1);
    }
    bool Tap(const char* path) {
        const bool tapped = engine::ui::ClickNode(*root, path);
        world.engine.RunFrames(1);
        return tapped;
    }
    std::vector<std::string> Items() const {
        std::vector<std::string> texts;
        for (auto* item : screen->RewardItems()) texts.push_back(item->_amountText->GetText());
        return texts;
    }
    void Seconds(float seconds) { world.engine.RunFrames(static_cast<int>(seconds * 60)); }

    struct ScopedGiftListener {
        ScopedGiftListener(Voredude::KVEventManager& bus, std::shared_ptr<GiftEarnedEvent>& out)
            : bus(bus), out(out) {
            bus.AddEventListener<GiftEarnedEvent>(this, &ScopedGiftListener::Heard);
        }
        ~ScopedGiftListener() { bus.RemoveEventListener<GiftEarnedEvent>(this, &ScopedGiftListener::Heard); }
        void Heard(GiftEarnedEvent* e) { out = e->Share(); }
        Voredude::KVEventManager& bus;
        std::shared_ptr<GiftEarnedEvent>& out;
    };

    EconomyWorld& world;
    std::shared_ptr<Gift> gift;
    std::shared_ptr<GiftEarnedEvent> event;
    engine::GameObject* root = nullptr;
    GiftScreen* screen = nullptr;
    engine::ScopedConnection returned, claimed;
    int returns = 0;
};

constexpr const char* kOpen = "ClosedGift/Idle/OpenGiftButton";
constexpr const char* kReceive = "OpenedGift/ReceiveGiftButton";

}  // namespace

TEST(GiftScreen, TheBoxOpensByATapGrantsOnceAndLaysTheRewardsOutByKind) {
    EconomyWorld world;
    Flights flights(world.bus);
    Reveal reveal(world, {Currency("coins", 50), Currency("gems", 5), Currency("coins", 70),
                          BoosterOf(world, "courier_speed", 1), BoosterOf(world, "courier_speed", 2),
                          Timed(world, "infinite_lives", 30), Timed(world, "infinite_lives", 90),
                          Timed(world, "infinite_double_profit", 60)});
    ASSERT_NE(reveal.event, nullptr);
    const int boostersBefore = world.Booster("courier_speed")->Amount();

    // Nothing shows for the first second; then the box drops and waits for its tap.
    reveal.Seconds(0.5f);
    EXPECT_FALSE(reveal.screen->IsClosedBoxShown());
    reveal.Seconds(2);
    ASSERT_TRUE(reveal.screen->IsClosedBoxShown());
    ASSERT_TRUE(reveal.screen->_openGiftButton->IsInteractable());
    EXPECT_EQ(world.Coins(), 0);

    // Tapped twice while it opens: granted once.
    ASSERT_TRUE(reveal.Tap(kOpen));
    ASSERT_TRUE(reveal.Tap(kOpen));
    EXPECT_EQ(world.Coins(), 120);
    EXPECT_EQ(world.Gems(), 5);
    EXPECT_EQ(world.Booster("courier_speed")->Amount(), boostersBefore + 3);
    reveal.Seconds(2);
    EXPECT_TRUE(reveal.screen->IsOpenedBoxShown());
    EXPECT_FALSE(reveal.screen->IsClosedBoxShown());
    // Currencies (summed per currency, in order of first appearance), boosters (summed per
    // booster), timed bonuses (one per bonus, the first reward's whole minutes).
    EXPECT_EQ(reveal.Items(), (std::vector<std::string>{"+120", "+5", "x3", "30m", "60m"}));
    EXPECT_EQ(flights.currencies, (std::vector<std::string>{"coins 120", "gems 5"}));
    EXPECT_TRUE(flights.boosters.empty());

    ASSERT_TRUE(reveal.Tap(kReceive));
    EXPECT_EQ(flights.boosters, std::vector<std::string>{"courier_speed"});
    reveal.Seconds(1);
    EXPECT_EQ(reveal.returns, 1);
    EXPECT_EQ(world.Coins(), 120);
    EXPECT_EQ(flights.currencies.size(), 2u);
}

TEST(GiftScreen, TheBackKeyOpensThenCollectsAndACollectBeforeTheLayoutLaysNothingOut) {
    EconomyWorld world;
    Flights flights(world.bus);
    Reveal reveal(world, {Currency("coins", 40)});
    // Before the box shows, the back key does nothing.
    reveal.Seconds(0.5f);
    reveal.screen->HandleReturnInput();
    EXPECT_EQ(world.Coins(), 0);
    // While the box drops, it opens the box.
    reveal.Seconds(0.6f);
    ASSERT_TRUE(reveal.screen->IsClosedBoxShown());
    reveal.screen->HandleReturnInput();
    EXPECT_EQ(world.Coins(), 40);
    // As soon as the open box shows it collects, before the rewards are laid out: the layout
    // that was due then never comes, and the screen returns once.
    ASSERT_TRUE(world.engine.RunUntil([&] { return reveal.screen->IsOpenedBoxShown(); }, 120));
    reveal.screen->HandleReturnInput();
    reveal.screen->HandleReturnInput();
    reveal.Seconds(1.5f);
    EXPECT_TRUE(reveal.Items().empty());
    EXPECT_TRUE(flights.currencies.empty());
    EXPECT_EQ(reveal.returns, 1);
    EXPECT_EQ(world.Coins(), 40);
}

// The welcome-back screen's shipped scene, set up with the rewards its idle event hands in:
// a timed bonus reads its whole duration in minutes (an hour of infinite lives is "60m", not
// the "00m" of its minutes part), then the currencies summed per kind.
TEST(WelcomeBackScreen, ATimedBonusReadsItsWholeDurationInMinutes) {
    EconomyWorld world;
    Voredude::Idle::UI::OfferScreenScenes::Register();
    struct Case {
        float minutes;
        const char* text;
    };
    const std::vector<Case> cases{{5, "05m"}, {30, "30m"}, {60, "60m"}, {90, "90m"}, {120, "120m"}};
    for (const auto& c : cases) {
        const auto* build = engine::SceneRegistry::Find(Voredude::Idle::UI::WelcomeBackScreen::SceneName);
        ASSERT_NE(build, nullptr);
        (*build)(world.engine.Scenes().ActiveScene());
        world.engine.RunFrames(1);
        auto* root =
            world.engine.Scenes().ActiveScene().Find(Voredude::Idle::UI::WelcomeBackScreen::SceneName);
        ASSERT_NE(root, nullptr);
        auto* screen = root->GetComponent<Voredude::Idle::UI::WelcomeBackScreen>();
        screen->Setup(
            {Timed(world, "infinite_lives", c.minutes), Currency("coins", 150), Currency("coins", 50)});
        EXPECT_EQ(screen->ItemTexts(), (std::vector<std::string>{c.text, "+200"})) << c.minutes;
        engine::GameObject::Destroy(root);
        world.engine.RunFrames(1);
    }
}
