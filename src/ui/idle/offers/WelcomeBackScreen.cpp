/*
 * Shows earned rewards as a row of tiles, starts the currency animations on collect, and may open
 * the welcome-back bundle afterwards. Setup stores the rewards, builds the tiles and sizes the row
 * to fit them; the collect button then dispatches the flights and returns from the screen. Dispose
 * checks whether the bundle offer should follow. The tile list is shared state: its length gives
 * the next tile its name and position.
 */
#include "ui/idle/offers/WelcomeBackScreen.h"

#include <cmath>
#include <map>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "core/IModularMechanicService.h"
#include "economy/currencies/AnimateCurrencyEarnedEvent.h"
#include "economy/rewards/Reward.h"
#include "economy/rewards/RewardKinds.h"
#include "engine/core/Format.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/idle/offers/OfferScreens.h"
#include "ui/level/screens/LevelScreens.h"

namespace Voredude::Idle::UI {

namespace {
using Kit = Voredude::UI::ScreenLayoutKit;
using ServiceLocator::GameServices;
// Width of one slot: 20 more than the 220 of a tile, which leaves a gap of 20 between neighbours.
constexpr float kItemWidth = 240;
}  // namespace

engine::GameObject* WelcomeBackScreen::CreateRewardItem(const std::string& icon, const std::string& text) {
    auto* parent = &_horizontalLayoutGroup->GetGameObject();
    // The current tile count is the new tile's index, and the half slot centres it: tiles 0, 1 and
    // 2 sit at 120, 360 and 600.
    auto* rect = Kit::Place(parent, "Reward" + std::to_string(_items.size()), {0, 0.5f}, {220, 260},
                            {kItemWidth * (static_cast<float>(_items.size()) + 0.5f), 0});
    Kit::Panel(rect, Kit::kMist, 36);
    auto* go = &rect->GetGameObject();
    auto* glyph = Kit::Label(Kit::Place(go, "Icon", {0.5f, 1}, {160, 150}, {0, -90}),
                             Gameplay::UI::SpriteTag(icon), 110, Kit::kInk);
    glyph->SetRichText(true);
    Kit::Label(Kit::Place(go, "Text", {0.5f, 0}, {210, 70}, {0, 50}), text, 44, Kit::kInk, true);
    // Added only after placement, since the name and position above both rely on the count without
    // this tile.
    _items.push_back(go);
    return go;
}

void WelcomeBackScreen::Setup(const std::vector<std::shared_ptr<Rewards::Reward>>& generatedRewards) {
    // Keeps the rewards for the collect press, and keeps them alive for the raw pointers gathered
    // in the groups below.
    _earnedRewards = generatedRewards;
    if (_collectButton && !_listening) {
        _listening = true;
        _collectButton->OnClick().AddListener([this] { HandleCollectButton(); });
    }
    // Timed bonuses first, with their whole duration in minutes: an hour of infinite lives
    // reads "60m" (as on the gift screen), never the "00m" of its minutes part.
    for (const auto& reward : _earnedRewards) {
        auto* timed = dynamic_cast<Rewards::TimedBonusReward*>(reward.get());
        // A dynamic_cast of a null pointer gives null, so empty entries are skipped here as well
        // as rewards of other kinds.
        if (!timed) continue;
        // Rounds to the nearest minute instead of cutting off, so 59.6 shows as 60.
        const int minutes = static_cast<int>(std::lround(timed->DurationInMinutes()));
        CreateRewardItem(reward->Icon(), engine::Format("{0:00}m", minutes));
    }
    // Then the currencies, one item per reward key with the amounts summed; then the rest.
    std::vector<std::string> order;
    // The map sorts its keys, so the separate list remembers the order of first appearance.
    // Currency rewards b 100, a 5, b 50 give the order b, a and the texts +150 and +5.
    std::map<std::string, std::pair<Rewards::Reward*, int>> groups;
    for (const auto& reward : _earnedRewards) {
        if (!reward || dynamic_cast<Rewards::TimedBonusReward*>(reward.get())) continue;
        if (dynamic_cast<Rewards::CurrencyReward*>(reward.get())) {
            auto key = reward->RewardKey();
            if (!groups.count(key)) order.push_back(key);
            // A new entry starts as a null pointer and 0, so the sum needs no setup. The first
            // reward of a key supplies the icon for the whole group.
            auto& group = groups[key];
            if (!group.first) group.first = reward.get();
            group.second += reward->Amount();
        } else {
            CreateRewardItem(reward->Icon(), "x" + std::to_string(reward->Amount()));
        }
    }
    // Runs after the loop because a group's sum is complete only once all rewards have been
    // visited.
    for (const auto& key : order)
        CreateRewardItem(groups[key].first->Icon(), "+" + std::to_string(groups[key].second));
    // Three tiles give 720, which is the last centre at 600 plus half a slot. With no tiles the
    // width is 0.
    const float width = kItemWidth * static_cast<float>(_items.size());
    _horizontalLayoutGroup->SetSizeDelta({width, 280});
}

// Finds each label by the child name that CreateRewardItem gives it, so renaming that child would
// drop its text from the result. Texts come in tile order.
std::vector<std::string> WelcomeBackScreen::ItemTexts() const {
    std::vector<std::string> texts;
    for (auto* item : _items)
        if (auto* text = item->Find("Text"))
            texts.push_back(text->GetComponent<engine::ui::Text>()->GetText());
    return texts;
}

void WelcomeBackScreen::HandleCollectButton() {
    if (_collected) return;  // only the first press counts
    _collected = true;
    auto* bus = GameServices::GetService<IEventManager>();
    size_t index = 0;
    for (const auto& reward : _earnedRewards) {
        auto* currency = dynamic_cast<Rewards::CurrencyReward*>(reward.get());
        // Without an event bus no flight starts, but the loop still ends normally and the screen
        // returns.
        if (!currency || !bus) continue;
        Currencies::Cost cost = currency->GetCurrencyReward();
        auto* origin = _horizontalLayoutGroup;
        if (index < _items.size()) origin = _items[index]->GetComponent<engine::ui::RectTransform>();
        // The flights end on their own; the screen does not wait for them (nothing may answer).
        Currencies::AnimateCurrencyEarnedEvent flight(cost, *origin, nullptr);
        bus->DispatchEvent(flight);
        ++index;
    }
    HandleRewardGiven();
}

// The flag makes the return happen once, however often this is called.
void WelcomeBackScreen::HandleRewardGiven() {
    if (_returned) return;
    _returned = true;
    Return();
}

// The base class finishes its own disposal before the follow-up offer is considered. A missing
// mechanic service, a mechanic that is off, or null bundle data ends the method quietly.
void WelcomeBackScreen::Dispose() {
    UIScreen::Dispose();
    auto* mechanics = GameServices::GetService<IModularMechanicService>();
    if (!mechanics || !mechanics->GetMechanicState("welcome_back_bundle") || !_bundleScreenData) return;
    // Only an offer that can be bought is shown.
    if (!OfferScreens::WelcomeBackOfferActive()) return;
    auto* ui = GameServices::GetService<Voredude::UI::IUIService>();
    if (!ui) return;
    // Dispose cannot wait, so the task is detached. It receives the service, the data pointer and
    // its own string, and no reference to this screen, which is going away.
    OfferScreens::OpenWelcomeBackBundle(*ui, _bundleScreenData, "welcome_back").Forget();
}

}  // namespace Voredude::Idle::UI
