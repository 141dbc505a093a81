/*
 * Implements what the achievement kinds share: reading the tier ladder from JSON, moving the
 * counter, and answering questions about the current tier. The claimed count doubles as the index
 * of the tier being worked on, so claiming a reward is what moves the goal, not reaching the
 * target. Counter changes made through Advance or SetProgress end in DispatchEvent, which needs
 * the bus stored by AddEventListeners. ReadBase fills the tiers and Setup then lays the saved
 * counts over them.
 */
#include "narrative/achievements/Achievement.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "core/IEventManager.h"
#include "economy/currencies/CurrencyProvider.h"
#include "narrative/achievements/AchievementPetShops.h"

namespace Voredude::Achievements {

namespace {

// Being noreturn, it lets the readers use a checked value straight after the test, such as the
// currency pointer in ReadReward.
[[noreturn]] void Bad(const std::string& id, const std::string& what) {
    throw std::runtime_error("achievement '" + id + "': " + what);
}

// A null reward is legal and gives a cost without entries; any other value that is not an array is
// refused.
Currencies::Cost ReadReward(const std::string& id, const nlohmann::json& reward) {
    std::vector<Currencies::Cost::Data> entries;
    if (reward.is_null()) return Currencies::Cost(entries);
    if (!reward.is_array()) Bad(id, "a reward is a list of { \"currency\", \"amount\" }");
    for (const auto& entry : reward) {
        const std::string currencyId = entry.at("currency").get<std::string>();
        const auto* currency = Currencies::CurrencyProvider::Find(currencyId);
        if (!currency) Bad(id, "unknown currency '" + currencyId + "' in a reward");
        // Read in 64 bits so that an amount such as 3000000000 is still seen as too large before
        // it is narrowed to 32 bits.
        const int64_t amount = entry.at("amount").get<int64_t>();
        if (amount < 0 || amount > INT32_MAX)
            Bad(id, "reward amount " + std::to_string(amount) + " is out of range");
        entries.push_back({currency, static_cast<int32_t>(amount)});
    }
    return Currencies::Cost(entries);
}

std::string CostText(const Currencies::Cost& cost) {
    std::string text;
    for (const auto& entry : cost.CostData()) {
        if (!text.empty()) text += ", ";
        text += (entry.Currency ? entry.Currency->Id() : std::string("?")) + " " + std::to_string(entry.Cost);
    }
    return text;
}

}  // namespace

std::string TargetAndReward::ToString() const {
    return "Target: " + std::to_string(Target) + ", Reward: " + CostText(Reward) + ", Icon: " + Icon;
}

std::string Achievement::ToString() const {
    return "Id: " + _id + ", RequiredPetShop: " + _requiredPetShop +
           ", PetShopExclusive: " + (_petShopExclusive ? "True" : "False") +
           ", Progress: " + std::to_string(_progress) +
           ", ClaimedRewardsCount: " + std::to_string(_claimedRewardsCount);
}

void Achievement::ReadBase(const nlohmann::json& data) {
    _id = data.value("id", std::string());
    // With no id to report, the message falls back on the asset's name.
    if (_id.empty()) Bad(Name(), "no id");
    _requiredPetShop = data.value("requiredPetShop", std::string());
    _petShopExclusive = data.value("petShopExclusive", false);
    // Reading again replaces the ladder; otherwise the new first tier would be compared with the
    // old last one.
    _targets.clear();
    auto targets = data.find("targets");
    if (targets == data.end() || !targets->is_array() || targets->empty()) Bad(_id, "no tiers");
    for (const auto& tier : *targets) {
        TargetAndReward entry;
        const int64_t target = tier.at("target").get<int64_t>();
        if (target < 1 || target > INT32_MAX)
            Bad(_id, "tier target " + std::to_string(target) + " is not above 0");
        entry.Target = static_cast<int32_t>(target);
        // Equal targets are refused too: 10, 20, 20 fails at the third tier.
        // GetAvailableRewardsCount can thus count reached tiers as one unbroken run.
        if (!_targets.empty() && entry.Target <= _targets.back().Target)
            Bad(_id, "tier targets must rise (" + std::to_string(entry.Target) + " after " +
                         std::to_string(_targets.back().Target) + ")");
        // A tier without a reward is passed on as null and so pays nothing.
        entry.Reward = ReadReward(_id, tier.contains("reward") ? tier.at("reward") : nlohmann::json());
        entry.Icon = tier.value("icon", std::string());
        _targets.push_back(std::move(entry));
    }
}

// Ratios are taken against the current tier's target: 30 of 40 (0.75) comes before 5 of 10 (0.5).
// A complete achievement is measured against its last tier, because GetTarget clamps the index.
// Ratios may exceed 1, since the counter is not capped.
int Achievement::CompareTo(const Achievement& other) const {
    const bool left = !IsComplete(), otherLeft = !other.IsComplete();
    if (left != otherLeft) return left ? -1 : 1;
    const float ratio = static_cast<float>(_progress) / static_cast<float>(GetTarget());
    const float otherRatio = static_cast<float>(other._progress) / static_cast<float>(other.GetTarget());
    if (otherRatio < ratio) return -1;
    if (ratio < otherRatio) return 1;
    return 0;
}

void Achievement::AddEventListeners(IEventManager& eventManager) {
    _bus = &eventManager;
}

// Another bus than the stored one leaves the pointer alone, so announcements to the current bus go
// on.
void Achievement::RemoveEventListeners(IEventManager& eventManager) {
    if (_bus == &eventManager) _bus = nullptr;
}

// Replaces the id as well as the counts and announces nothing, so restoring a save does not
// trigger another one.
void Achievement::Setup(const SavedState& saveData) {
    _id = saveData.Id;
    _progress = saveData.Progress;
    _claimedRewardsCount = saveData.ClaimedRewardsCount;
}

// The unlock test applies to non-exclusive achievements too. The handlers ask this at the time of
// the event, so the answer may change as the player switches shops.
bool Achievement::IsValidPetShop() const {
    if (!AchievementPetShops::IsPetShopUnlocked(_requiredPetShop)) return false;
    if (!_petShopExclusive) return true;
    return AchievementPetShops::ActivePetShopKey() == _requiredPetShop;
}

void Achievement::Advance(int units) {
    if (IsComplete()) return;
    // The counter is a 32-bit save column: it stops at its largest value rather than wrap.
    const int64_t next = static_cast<int64_t>(_progress) + units;
    // The sum is formed in 64 bits first: 2147483600 plus 100 is stored as 2147483647.
    _progress = static_cast<int32_t>(std::clamp<int64_t>(next, INT32_MIN, INT32_MAX));
    DispatchEvent();
}

void Achievement::SetProgress(int32_t progress) {
    _progress = progress;
    DispatchEvent();
}

void Achievement::DispatchEvent() {
    // Before AddEventListeners and after RemoveEventListeners the counter can still change, but
    // nobody is told.
    if (!_bus) return;
    // The event lives on this stack frame, so a listener must not keep its address.
    AchievementEvent event(this);
    _bus->DispatchEvent(event);
}

int32_t Achievement::GetTarget(int index) const {
    if (_targets.empty()) return 1;  // refused at load; a stand-in keeps ratios finite
    // With three tiers all claimed the index is 3 and is pulled back to 2, the last tier.
    index = std::clamp(index, 0, GetTargetsLength() - 1);
    return _targets[static_cast<size_t>(index)].Target;
}

const std::string& Achievement::GetIcon(int index) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    if (_targets.empty()) return none;
    index = std::clamp(index, 0, GetTargetsLength() - 1);
    return _targets[static_cast<size_t>(index)].Icon;
}

const Currencies::Cost* Achievement::GetReward() const {
    // IsComplete also covers an empty ladder (0 >= 0), so the index below is within the tiers. The
    // returned pointer refers into _targets and dies when ReadBase refills it.
    if (IsComplete() || _claimedRewardsCount < 0) return nullptr;
    return &_targets[static_cast<size_t>(_claimedRewardsCount)].Reward;
}

int Achievement::GetAvailableRewardsCount() const {
    if (IsComplete()) return 0;
    int count = 0;
    // Targets 10, 50 and 100 with a counter of 60 and one claimed tier give 1: the second tier is
    // reached, the third is not.
    for (int i = std::max(0, _claimedRewardsCount); i < GetTargetsLength(); ++i)
        if (_targets[static_cast<size_t>(i)].Target <= _progress) ++count;
    return count;
}

}  // namespace Voredude::Achievements
