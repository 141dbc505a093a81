// The daily bonus day cards on the shipped daily bonus screen's scene: the text of a day's
// rewards (a table of calendar days), the day label, the current day's endless animations, the
// claim, a repeatable day's claim and the dispose that stops the animations.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/GameServices.h"
#include "economy/currencies/CurrencyProvider.h"
#include "economy/dailybonus/DailyBonusScreen.h"
#include "economy/dailybonus/DailyLoginBonusData.h"
#include "economy/dailybonus/DailyLoginBonusManager.h"
#include "economy/dailybonus/DailyLoginSaveData.h"
#include "economy/rewards/Gift.h"
#include "economy/rewards/RewardGenerator.h"
#include "economy/rewards/RewardKinds.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/economy/EconomyTestSupport.h"
#include "ui/framework/screens/ScreenDependencies.h"
#include "ui/idle/daily/DailyBonusLabelSolver.h"
#include "ui/idle/daily/DailyLoginBonusItem.h"

namespace {

using namespace economy_test;
using namespace Voredude::Idle::Rewards;
using Voredude::Idle::DailyLoginBonus::DailyBonusScreen;
using Voredude::Idle::DailyLoginBonus::DailyLoginReward;
using Voredude::Idle::UI::DailyLoginBonus::DailyBonusLabelSolver;
using Voredude::Idle::UI::DailyLoginBonus::DailyLoginBonusItem;

// Stands in for the localized tables, with keys joined as "table/entry". An unknown entry gives an
// empty string, so a wrong table or id shows up as a missing name in the label.
class Texts : public Voredude::UI::ILocalizedTextSource {
public:
    std::string GetLocalizedString(const std::string& table, const std::string& entry) override {
        auto it = texts.find(table + "/" + entry);
        return it == texts.end() ? std::string() : it->second;
    }
    std::string SelectedLocaleName() const override { return "English"; }
    engine::Signal<>& OnLocaleChanged() override { return changed; }
    std::map<std::string, std::string> texts{
        {"Currencies/coins", "Coins"}, {"Currencies/gems", "Gems"}, {"Rewards/small_gift", "Small gift"}};
    engine::Signal<> changed;
};

std::shared_ptr<IReward> Currency(const char* id, int amount) {
    auto reward = std::make_shared<CurrencyReward>(Voredude::Currencies::CurrencyProvider::Find(id));
    reward->SetAmount(amount);
    return reward;
}

// The label needs just the gift's id, which finds "Small gift" in the Rewards table and names the
// sprite. The generator is therefore empty and the visuals are left at their defaults.
std::shared_ptr<IReward> SmallGift() {
    return std::make_shared<Gift>("small_gift", std::make_shared<PredefinedRewardGenerator>(RewardList{}),
                                  nullptr, Gift::GiftVisuals{});
}

// Builds the shipped screen for one test and takes it down again. It registers a raw pointer to
// its own texts member, so the object must stay where it was constructed and the destructor must
// deregister the service before that member goes.
struct Cards {
    explicit Cards(EconomyWorld& world) : world(world) {
        // The text source is registered before the scene is built, so it is there for whatever the
        // screen looks up while building or in its first frame.
        ServiceLocator::GameServices::RegisterService<Voredude::UI::ILocalizedTextSource>(&texts);
        DailyBonusScreen::Build(world.engine.Scenes().ActiveScene());
        world.engine.RunFrames(1);
        root = world.engine.Scenes().ActiveScene().Find(DailyBonusScreen::SceneName);
        screen = root->GetComponent<DailyBonusScreen>();
    }
    ~Cards() {
        // The frame after the destroy runs while the text source is still registered, so teardown
        // work done in that frame can still find it.
        engine::GameObject::Destroy(root);
        world.engine.RunFrames(1);
        ServiceLocator::GameServices::DeregisterService<Voredude::UI::ILocalizedTextSource>();
    }
    DailyLoginBonusItem* Card(int i) const { return screen->_items.at(i); }

    EconomyWorld& world;
    Texts texts;
    engine::GameObject* root = nullptr;
    DailyBonusScreen* screen = nullptr;
};

}  // namespace

TEST(DailyLoginBonusItem, ADaysRewardsReadAsOneNameOrAsPicturesCurrenciesFirst) {
    EconomyWorld world;
    Cards cards(world);
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<IReward>> rewards;
        std::string text;
    };
    auto booster = std::make_shared<BoosterReward>(world.Booster("courier_speed"));
    booster->SetAmount(2);
    // A single reward reads as amount and name, several read as sprites with currencies moved to
    // the front: a gift followed by 50 gems comes out gems first. A null entry is dropped before
    // counting, so null plus 5 gems is still one reward and reads "5 Gems". A booster shows its
    // amount without a name, and an empty day gives an empty text.
    const std::vector<Case> cases{
        {"one currency", {Currency("coins", 100)}, "100 Coins"},
        {"one gift", {SmallGift()}, "Small gift"},
        {"a gift and gems",
         {SmallGift(), Currency("gems", 50)},
         "<sprite name=\"gems\"> 50 <sprite name=\"small_gift\">"},
        {"an empty entry beside one reward", {nullptr, Currency("gems", 5)}, "5 Gems"},
        {"one booster", {booster}, "x2"},
        {"nothing", {}, ""},
    };
    for (const auto& c : cases) {
        DailyLoginReward day(c.rewards, "coins", "day");
        EXPECT_EQ(DailyBonusLabelSolver::GenerateLabelText(day), c.text) << c.what;
        // The same card is set up again for each case, so a text left over from the case before
        // would fail here, above all in the last one, which expects an empty label.
        auto* card = cards.Card(0);
        card->Setup(day, "Day", 0);
        EXPECT_EQ(card->RewardLabel(), c.text) << c.what;
        EXPECT_EQ(card->DayLabel(), "Day 1");
    }
    // The index passed to Setup counts from zero and the label from one: index 0 read "Day 1",
    // index 9 reads "Day 10".
    DailyLoginReward tenth({Currency("coins", 1)}, "coins", "day");
    cards.Card(9)->Setup(tenth, "Day", 9);
    EXPECT_EQ(cards.Card(9)->DayLabel(), "Day 10");
}

TEST(DailyLoginBonusItem, TodayAnimatesUntilItsClaimAndARepeatableDayOnlyTurnsTransparent) {
    EconomyWorld world;
    Cards cards(world);
    DailyLoginReward day({Currency("coins", 100)}, "coins", "day");
    const float opaque = 1, transparent = 0.7f;
    struct Case {
        bool repeatable;
        bool markAfterClaim;
    };
    // The two kinds of day use different cards, so the second case does not start from a card that
    // was already claimed.
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        auto* card = cards.Card(c.repeatable ? 1 : 2);
        card->_isRepeatable = c.repeatable;
        card->Setup(day, "Day", 1);
        card->SetActiveDaily();
        ASSERT_TRUE(card->Animator()->HasLoopingAnimations());
        EXPECT_TRUE(card->Animator()->_starGroup->ActiveSelf());
        // At 60 frames a second this is a second and a half, to show that the animations keep
        // looping and that the body stays opaque before the claim.
        world.engine.RunFrames(90);
        EXPECT_TRUE(card->Animator()->HasLoopingAnimations());
        EXPECT_FLOAT_EQ(card->_bodyGroup->Alpha(), opaque);
        card->HandleClaimed();
        EXPECT_FALSE(card->Animator()->HasLoopingAnimations());
        EXPECT_FALSE(card->Animator()->_starGroup->ActiveSelf());
        EXPECT_TRUE(card->Animator()->_checkMark->ActiveSelf());
        // The card changes at the flash's peak, half a second in.
        world.engine.RunFrames(20);
        // Twenty frames are a third of a second, still short of the peak, so the body is
        // unchanged. Thirty more bring it to about 0.83 seconds, past the peak.
        EXPECT_FLOAT_EQ(card->_bodyGroup->Alpha(), opaque);
        world.engine.RunFrames(30);
        EXPECT_FLOAT_EQ(card->_bodyGroup->Alpha(), transparent) << c.repeatable;
        // Both kinds end up transparent and both had the animator's check mark switched on above,
        // but the card's own claimed mark stays away from a repeatable day.
        EXPECT_EQ(card->IsClaimedMarkShown(), c.markAfterClaim) << c.repeatable;
    }
    // Disposing today's card stops its endless animations.
    auto* today = cards.Card(3);
    today->Setup(day, "Day", 3);
    today->SetActiveDaily();
    // Counted while today's loops are running, so that the engine's own number of tweens is
    // compared as well as the animator's answer.
    const size_t running = engine::tween::ActiveTweenCount();
    today->Dispose();
    EXPECT_FALSE(today->Animator()->HasLoopingAnimations());
    world.engine.RunFrames(2);
    EXPECT_LT(engine::tween::ActiveTweenCount(), running);
}

// The countdown to a new streak as the screen writes it, whatever the device clock says: a
// window over for months (no claim since) and a clock set back behind the save's window start
// read a day count within the window, never below zero; the clock set back after a claim
// opens no second claim of that day.
TEST(DailyBonusScreen, TheNewStreakCountdownStaysWithinTheWindowWhateverTheClock) {
    using Voredude::Idle::DailyLoginBonus::DailyLoginBonusData;
    using Voredude::Idle::DailyLoginBonus::DailyLoginBonusManager;
    using Voredude::Idle::DailyLoginBonus::DailyLoginSaveData;
    EconomyWorld world;
    Cards cards(world);
    std::vector<DailyLoginReward> days;
    for (int i = 0; i < 10; ++i)
        days.emplace_back(std::vector<std::shared_ptr<IReward>>{Currency("coins", 10)}, "coins", "day");
    auto calendar = std::make_shared<DailyLoginBonusData>(std::move(days), 14, 4, 10);
    auto at = [](int year, int month, int day, int hour) {
        return engine::DateTime(year, month, day, hour, 0, 0, 0, engine::DateTimeKind::Local);
    };
    // The streak began on 2024-03-01 at 10:00 (the first launch).
    world.clock.SetUtcNow(at(2024, 3, 1, 10));
    DailyLoginBonusManager manager;
    ASSERT_TRUE(manager.Setup(world.save.Get<DailyLoginSaveData>(), at(2024, 3, 1, 10), calendar));
    struct Case {
        const char* what;
        engine::DateTime now;
        const char* text;
    };
    // The count is in whole days, rounded down: 13 an hour after the start and 0 on the last day.
    // Unclamped, December would go below zero, and a clock on February 1 would read about 42 days;
    // the expected texts hold these at 0 and 13.
    const std::vector<Case> cases{
        {"an hour in", at(2024, 3, 1, 11), "A new streak begins in 13 days"},
        {"its last day", at(2024, 3, 14, 12), "A new streak begins in 0 days"},
        {"over for months, no claim since", at(2024, 12, 13, 12), "A new streak begins in 0 days"},
        {"the clock a month behind the save", at(2024, 2, 1, 12), "A new streak begins in 13 days"},
        {"the clock years behind the save", at(2019, 6, 1, 12), "A new streak begins in 13 days"},
    };
    // Only the clock moves between cases. The manager and its save stay the same and nothing is
    // claimed, so each text depends on the clock alone.
    for (const auto& c : cases) {
        world.clock.SetUtcNow(c.now);
        cards.screen->Setup(&manager);
        EXPECT_EQ(cards.screen->ResetTimeText(), c.text) << c.what;
    }
    // A claim on day 2, then the clock set back a day: the claimed day stays claimed.
    std::vector<IReward*> listed;
    world.clock.SetUtcNow(at(2024, 3, 2, 12));
    manager.ClaimDailyBonus(at(2024, 3, 2, 12), listed, false);
    // The index counts from zero, so the second day is 1.
    EXPECT_EQ(manager.CurrentDayBonus(), 1);
    // Asked about March 1 although the claim was made on March 2: a day before the last claim
    // counts as claimed too.
    EXPECT_TRUE(manager.HasClaimedDailyBonus(at(2024, 3, 1, 12)));
    // Emptied first, so that a reward found in the list afterwards could only come from the second
    // claim.
    listed.clear();
    manager.ClaimDailyBonus(at(2024, 3, 1, 12), listed, false);
    EXPECT_TRUE(listed.empty());
    EXPECT_EQ(manager.CurrentDayBonus(), 1);
}
