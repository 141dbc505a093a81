/*
 * Turns a day's rewards into the one line of text on its card. GenerateLabelText collects the
 * rewards into a list shared by the whole class, then words a lone reward in full, or hands over
 * to the combo form, which sorts that same list and writes it as icons and amounts. Because the
 * list is shared, the combo form depends on what the last fill left in it.
 */
#include "ui/idle/daily/DailyBonusLabelSolver.h"

#include <algorithm>
#include <cmath>

#include "core/GameServices.h"
#include "economy/currencies/CurrencyType.h"
#include "economy/dailybonus/DailyLoginBonusData.h"
#include "economy/display/RewardsStringExtensions.h"
#include "economy/display/UIUtility.h"
#include "economy/rewards/Gift.h"
#include "economy/rewards/RewardKinds.h"
#include "ui/framework/localization/ILocalizationService.h"
#include "ui/level/screens/LevelScreens.h"

namespace Voredude::Idle::UI::DailyLoginBonus {

namespace {

std::string Localized(const std::string& table, const std::string& entry) {
    // The localization service is asked first; without a service, or when it returns an empty
    // text, the lookup falls back to LocalizedText, with the entry name passed as the last
    // argument too.
    if (auto* service = ServiceLocator::GameServices::GetService<Localization::ILocalizationService>()) {
        std::string text = service->GetLocalizedString(table, entry);
        if (!text.empty()) return text;
    }
    return Gameplay::UI::LocalizedText(table, entry, entry);
}

bool IsCurrency(const Rewards::IReward* reward) {
    return dynamic_cast<const Rewards::CurrencyReward*>(reward) != nullptr;
}

}  // namespace

const DailyBonusLabelSolver::LabelSorter DailyBonusLabelSolver::Sorter{};

std::vector<Rewards::IReward*>& DailyBonusLabelSolver::SharedRewards() {
    static std::vector<Rewards::IReward*> rewards;
    return rewards;
}

// Only "currency or not" decides the order: two different non-currency kinds compare equal, so a
// gift and a booster keep their places. Null sorts last, though GenerateLabelText has already
// removed nulls.
int DailyBonusLabelSolver::LabelSorter::Compare(const Rewards::IReward* x, const Rewards::IReward* y) const {
    if (x == y) return 0;
    if (!x) return 1;
    if (!y) return -1;
    if (typeid(*x) == typeid(*y)) return 0;
    const bool xCurrency = IsCurrency(x), yCurrency = IsCurrency(y);
    if (xCurrency != yCurrency) return xCurrency ? -1 : 1;
    return 0;
}

std::string DailyBonusLabelSolver::GenerateLabelText(
    const Idle::DailyLoginBonus::DailyLoginReward& dailyReward) {
    auto& rewards = SharedRewards();
    rewards.clear();
    dailyReward.GetRewards(rewards);
    // Nulls go before the count is taken, so a day holding one gift and one null still gets the
    // single form.
    std::erase(rewards, nullptr);
    return rewards.size() == 1 ? FormatSingleReward(rewards.front()) : FormatRewardCombo();
}

// A null reward fails each cast and ends as "N/A".
std::string DailyBonusLabelSolver::FormatSingleReward(Rewards::IReward* reward) {
    if (auto* gift = dynamic_cast<Rewards::Gift*>(reward)) {
        std::string name = Rewards::RewardsStringExtensions::GetLiteralString(*gift);
        // A name that merely repeats the key counts as untranslated and is looked up in the
        // "Rewards" table instead.
        return name.empty() || name == gift->Key() ? Localized("Rewards", gift->Key()) : name;
    }
    if (auto* currency = dynamic_cast<Rewards::CurrencyReward*>(reward)) {
        const std::string id = currency->Currency() ? currency->Currency()->Id() : currency->RewardKey();
        return std::to_string(currency->Amount()) + " " + Localized("Currencies", id);
    }
    // The shipped calendar also gives boosters and timed bonuses: they read as their amount
    // rather than "N/A" (their picture is the day's sprite).
    if (auto* timed = dynamic_cast<Rewards::TimedBonusReward*>(reward))
        return std::to_string(static_cast<int>(std::lround(timed->DurationInMinutes()))) + "m";
    if (auto* booster = dynamic_cast<Rewards::BoosterReward*>(reward))
        return "x" + std::to_string(booster->Amount());
    return "N/A";
}

// Sorts the shared list in place, so it must run after the list is filled. A gift followed by 100
// coins becomes the coin sprite, " 100", a space and the gift's icon; an empty list gives an empty
// text.
std::string DailyBonusLabelSolver::FormatRewardCombo() {
    auto& rewards = SharedRewards();
    // The sort has to be stable, since the comparer calls many pairs equal and their calendar
    // order would otherwise be lost.
    std::stable_sort(
        rewards.begin(), rewards.end(),
        [](const Rewards::IReward* a, const Rewards::IReward* b) { return Sorter.Compare(a, b) < 0; });
    std::string text;
    for (size_t i = 0; i < rewards.size(); ++i) {
        if (i > 0) text += " ";
        if (auto* currency = dynamic_cast<Rewards::CurrencyReward*>(rewards[i])) {
            const std::string id = currency->Currency() ? currency->Currency()->Id() : currency->RewardKey();
            text += Currencies::UI::UIUtility::FormatSprite(id) + " " + std::to_string(currency->Amount());
        } else if (auto* gift = dynamic_cast<Rewards::Gift*>(rewards[i])) {
            text += Rewards::RewardsStringExtensions::GetIconString(*gift);
        }
    }
    return text;
}

}  // namespace Voredude::Idle::UI::DailyLoginBonus
