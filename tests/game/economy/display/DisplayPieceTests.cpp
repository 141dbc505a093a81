// The economy's display pieces: currency texts with inline sprites, the cost label, and the
// bar of a booster-fragment reward.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/currencies/Cost.h"
#include "economy/currencies/CurrencyProvider.h"
#include "economy/display/CostLabel.h"
#include "economy/display/CurrencyStringExtensions.h"
#include "economy/display/RewardBoosterItem.h"
#include "economy/display/RewardsStringExtensions.h"
#include "economy/display/UIUtility.h"
#include "economy/rewards/Gift.h"
#include "economy/rewards/RewardKinds.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/EconomyTestSupport.h"

using namespace economy_test;
using namespace Voredude::Currencies;
using namespace Voredude::Currencies::UI;

namespace {

// Looked up on each call instead of being kept in a namespace constant, so no lookup runs before
// main.
const CurrencyType* Coins() {
    return CurrencyProvider::Find("coins");
}
const CurrencyType* GemsType() {
    return CurrencyProvider::Find("gems");
}
const std::string kCoin = "<sprite name=\"coins\">";
const std::string kGem = "<sprite name=\"gems\">";

}  // namespace

TEST(DisplayPieces, CurrencyTextsWithSpritesOrNames) {
    EXPECT_EQ(UIUtility::FormatSprite("coins"), kCoin);
    // A cost keeps its order, with the sprite before each amount. The single-currency form below,
    // called with true, puts the amount first.
    EXPECT_EQ(CurrencyStringExtensions::ToStringWithIcons(Cost({{Coins(), 100}, {GemsType(), 5}})),
              kCoin + " 100 " + kGem + " 5");
    EXPECT_EQ(CurrencyStringExtensions::ToStringWithIcon(Coins(), 7, true), "7 " + kCoin);
    // Without a localization service the id stands for the name.
    EXPECT_EQ(CurrencyStringExtensions::ToStringLiteral(Cost({{Coins(), 3}, {GemsType(), 1}})),
              "3 coins 1 gems");
    // Without localization this message falls back to a fixed text, not to an id as the currency
    // names do.
    EXPECT_EQ(UIUtility::ConfirmExitMessage(), "Not found");
    Voredude::Idle::Rewards::Gift gift("big_gift", nullptr, nullptr, {});
    EXPECT_EQ(Voredude::Idle::Rewards::RewardsStringExtensions::GetIconString(gift),
              "<sprite name=\"big_gift\">");
    EXPECT_EQ(Voredude::Idle::Rewards::RewardsStringExtensions::GetLiteralString(gift), "big_gift");
}

// The label has its own format: no space between sprite and amount, three spaces between
// currencies, and the word free in place of a zero amount.
TEST(DisplayPieces, ACostLabelShowsAmountsOrFree) {
    EXPECT_EQ(CostLabel::TextFor(Cost({{Coins(), 150}}), "Common"), kCoin + "150");
    EXPECT_EQ(CostLabel::TextFor(Cost({{Coins(), 150}, {GemsType(), 2}}), "Common"),
              kCoin + "150   " + kGem + "2");
    EXPECT_EQ(CostLabel::TextFor(Cost({{Coins(), 0}}), "Common"), kCoin + " free");
}

// The bar starts from what the player held before the reward and completes when the reward
// made a whole booster; its label rounds halves to the even number.
TEST(DisplayPieces, ABoosterFragmentItemWorksOutItsBarFromTheGivenReward) {
    EconomyWorld world;
    // Ten fragments make one booster, so the expected values in the table count modulo 10.
    auto booster = Voredude::Boosters::Booster::FromJson(
        {{"kind", "PetHappyBooster"}, {"id", "test_booster"}, {"maximumFragments", 10}});
    auto* object = engine::GameObject::Create("Item", world.engine.Scenes().ActiveScene());
    engine::ui::CreateRect("Item", object);
    auto* label = engine::GameObject::Create("Label", world.engine.Scenes().ActiveScene());
    auto* text = label->AddComponent<engine::ui::Text>();
    auto* item = object->AddComponent<Voredude::Idle::Rewards::RewardBoosterItem>();
    item->_sliderText = text;
    struct Case {
        int held, amount;  // fragments held after the give, the reward's amount
        int starting;
        bool completes;
    };
    // The start is the held count minus the amount, wrapped into 0 to 9. 2 - 4 = -2 gives 8, and
    // four more fragments pass 10 and leave 2. 5 - 3 = 2 needs no wrap, so nothing completes. 4 -
    // 12 = -8 gives 2, and 2 + 12 = 14 makes one booster with 4 left.
    for (const auto& c : std::vector<Case>{{2, 4, 8, true}, {5, 3, 2, false}, {4, 12, 2, true}}) {
        SCOPED_TRACE(c.amount);
        Voredude::Idle::Rewards::BoosterFragmentReward reward({booster.get()});
        reward.SetAmount(c.amount);
        // Each pass starts from zero fragments, so nothing carries over from the case before.
        booster->Setup(0, 0, true);
        reward.Give("test");
        // Give settles which booster was earned; with a single candidate it must be this one. The
        // item's figures are worked out only after that.
        ASSERT_EQ(reward.EarnedBooster(), booster.get());
        // Sets the fragment count directly to what remains once whole boosters are taken out,
        // replacing whatever the give left. It has to follow Give and precede GetTicketValues,
        // which works from this count.
        booster->Setup(0, c.held, true);  // whole sets collected
        item->Booster = &reward;
        item->GetTicketValues();
        EXPECT_EQ(item->BarStartingFragments(), c.starting);
        EXPECT_EQ(item->BarCompletes(), c.completes);
        EXPECT_EQ(item->BarMaxValue(), 10);
        EXPECT_EQ(item->TicketLeftOverValue(), c.held);
    }
    // The two halves together pin the rule down: rounding up would turn 2.5 into 3, and cutting
    // off the fraction would turn 3.5 into 3.
    item->UpdateSliderText(2.5f);
    EXPECT_EQ(text->GetText(), "2 / 10");
    item->UpdateSliderText(3.5f);
    EXPECT_EQ(text->GetText(), "4 / 10");
}
