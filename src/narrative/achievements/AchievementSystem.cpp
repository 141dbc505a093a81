/*
 * Carries each achievement between the save and the event bus. At start every achievement gets its
 * counter from its save entry and only then begins to listen; from there an AchievementEvent leads
 * back here, where the entry is written and a waiting tier is signalled. Claiming pays the wallet,
 * raises the claimed count and writes the same entry. The stored bus and save pointers decide
 * whether any of this runs.
 */
#include "narrative/achievements/AchievementSystem.h"

#include <algorithm>

#include "content/BundleResources.h"
#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "economy/currencies/CurrencySaveData.h"
#include "engine/core/Log.h"
#include "narrative/achievements/Achievement.h"
#include "narrative/achievements/AchievementKinds.h"
#include "narrative/achievements/AchievementPetShops.h"
#include "narrative/achievements/AchievementsSaveData.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/SaveData.h"

namespace Voredude::Achievements {

namespace {

constexpr const char* kLog = "[AchievementSystem] ";

// Gives null without a save service or while it holds no save data, so callers test the result
// before use.
template <typename T>
T* SaveModule() {
    auto* save = ServiceLocator::GameServices::GetService<SaveService::ISaveService>();
    return save && save->SaveData() ? save->SaveData()->GetData<T>() : nullptr;
}

}  // namespace

void AchievementSystem::Awake() {
    ServiceLocator::GameServices::RegisterService<IAchievementSystem>(this);
    Initialize();
}

void AchievementSystem::Initialize() {
    if (_initialized) return;
    // The kinds' asset types are registered before the bundle is loaded as Achievement objects.
    RegisterAchievementKinds();
    Initialize(ZizivodiVuruv::AssetBundleSimplified::BundleResources::LoadAllAssets<Achievement>(
        AchievementsBundleName));
}

void AchievementSystem::Initialize(std::vector<std::shared_ptr<Achievement>> achievements) {
    if (_initialized) return;
    _bus = ServiceLocator::GameServices::GetService<IEventManager>();
    _achievementsSaveData = SaveModule<AchievementsSaveData>();
    if (!_bus || !_achievementsSaveData) {
        engine::Log::Error(std::string(kLog) +
                           "No event bus or no save: achievements count nothing this run");
        // A failed start also counts as done: a later call returns at once, and the list stays
        // empty, so every total is 0.
        _initialized = true;
        return;
    }
    // Listens before the achievements do, so a change they report from here on reaches the save.
    _bus->AddEventListener<AchievementEvent>(this, &AchievementSystem::HandleAchievement);
    _achievementList = std::move(achievements);
    for (auto& achievement : _achievementList) {
        // This is a copy: the correction below changes what the achievement starts with, while the
        // stored entry keeps its number until the next UpdateItem for this id.
        auto data = _achievementsSaveData->GetAchievement(achievement->GetId());
        // A damaged save cannot claim more tiers than there are, nor fewer than none.
        if (data.ClaimedRewardsCount < 0 || data.ClaimedRewardsCount > achievement->GetTargetsLength()) {
            engine::Log::Error(std::string(kLog) + "Achievement '" + data.Id + "' has " +
                               std::to_string(data.ClaimedRewardsCount) + " claimed tiers of " +
                               std::to_string(achievement->GetTargetsLength()) +
                               " in the save; kept within range");
            // With 3 tiers, a saved 5 becomes 3 and a saved -1 becomes 0.
            data.ClaimedRewardsCount =
                std::clamp(data.ClaimedRewardsCount, 0, achievement->GetTargetsLength());
        }
        // The counter is restored before the listeners are added; an event heard earlier would
        // count on top of an unset progress.
        achievement->Setup({data.Id, data.Progress, data.ClaimedRewardsCount});
        achievement->AddEventListeners(*_bus);
    }
    _initialized = true;
}

void AchievementSystem::OnDestroy() {
    // The achievements are process-wide assets: with the scene gone they stop counting, and a
    // later map scene's system starts them again from the save.
    if (_bus && ServiceLocator::GameServices::GetService<IEventManager>() == _bus) {
        // Reached only while the registered bus is the one stored at the start, so a bus that was
        // replaced or withdrawn is not touched through the old pointer.
        _bus->RemoveEventListener<AchievementEvent>(this, &AchievementSystem::HandleAchievement);
        for (auto& achievement : _achievementList) achievement->RemoveEventListeners(*_bus);
    }
    _bus = nullptr;
    // If another instance has registered itself meanwhile, its registration is left alone.
    if (ServiceLocator::GameServices::GetService<IAchievementSystem>() == this)
        ServiceLocator::GameServices::DeregisterService<IAchievementSystem>();
}

void AchievementSystem::HandleAchievement(AchievementEvent* e) {
    if (!e || !e->GetAchievement() || !_achievementsSaveData) return;
    _achievementsSaveData->UpdateItem(*e->GetAchievement());
    // Fires at every reported change while a tier waits to be claimed, not just when the tier is
    // first reached.
    if (e->GetAchievement()->GetAvailableRewardsCount() > 0) _onRewardAvailable.Emit();
}

bool AchievementSystem::IsUnlocked(const Achievement& achievement) {
    return AchievementPetShops::IsPetShopUnlocked(achievement.GetRequiredPetShop());
}

std::vector<Achievement*> AchievementSystem::GetUnlockedAchievements() {
    std::vector<Achievement*> unlocked;
    for (auto& achievement : _achievementList)
        if (IsUnlocked(*achievement)) unlocked.push_back(achievement.get());
    return unlocked;
}

// Counts tiers, not achievements: two unlocked ones with 3 tiers each give 6.
int AchievementSystem::GetUnlockedRewardsCount() {
    int count = 0;
    for (auto* achievement : GetUnlockedAchievements()) count += achievement->GetTargetsLength();
    return count;
}

int AchievementSystem::GetClaimedRewardsCount() {
    int count = 0;
    for (auto& achievement : _achievementList) count += achievement->GetClaimedRewardsCount();
    return count;
}

int AchievementSystem::GetAvailableRewardsCount() {
    int count = 0;
    for (auto& achievement : _achievementList) count += achievement->GetAvailableRewardsCount();
    return count;
}

bool AchievementSystem::ClaimReward(Achievement& achievement,
                                    std::function<void(const Currencies::Cost&)> onClaim) {
    if (achievement.GetAvailableRewardsCount() <= 0) {
        engine::Log::Error(std::string(kLog) + "Achievement '" + achievement.GetId() +
                           "' has no reached tier to claim (" + std::to_string(achievement.GetProgress()) +
                           " of " + std::to_string(achievement.GetTarget()) + ", " +
                           std::to_string(achievement.GetClaimedRewardsCount()) + " of " +
                           std::to_string(achievement.GetTargetsLength()) + " claimed)");
        return false;
    }
    // Copied before the claimed count changes, so the wallet and the callback get the same cost
    // whatever GetReward gives afterwards.
    const Currencies::Cost reward = *achievement.GetReward();
    auto* wallet = SaveModule<Currencies::CurrencySaveData>();
    // Tested before anything is changed, so a refused claim leaves the wallet, the count and the
    // save as they were.
    if (!wallet || !_achievementsSaveData) {
        engine::Log::Error(std::string(kLog) + "No wallet or no save: the tier of '" + achievement.GetId() +
                           "' stays unclaimed");
        return false;
    }
    wallet->Add(reward, "AchievementReward");
    // The count rises and is saved before the callback and the signal, so whoever redraws on them
    // already reads the new state.
    achievement.SetClaimedRewardsCount(achievement.GetClaimedRewardsCount() + 1);
    _achievementsSaveData->UpdateItem(achievement);
    if (onClaim) onClaim(reward);
    _onRewardClaimed.Emit();
    return true;
}

}  // namespace Voredude::Achievements
