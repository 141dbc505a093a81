/*
 * Runs the timed bonuses against the UTC clock. Activation writes an entry to the save and
 * announces the bonus, Update checks the entries each frame, and an expired one is announced as
 * ended and removed. The configured list answers which ids exist, while the save answers which
 * bonuses run, so most methods look at both. The save module is fetched anew on each use, and its
 * absence is handled where it is used.
 */
#include "economy/timedbonus/TimedBonusSystem.h"

#include <cmath>

#include "content/BundleResources.h"
#include "core/GameServices.h"
#include "economy/EconomyAssetTypes.h"
#include "economy/SaveModules.h"
#include "economy/timedbonus/TimedBonusData.h"
#include "economy/timedbonus/TimedBonusSaveData.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Voredude::TimedBonus {

using ServiceLocator::GameServices;

TimedBonusSystem* TimedBonusSystem::Create(engine::Scene& scene) {
    Economy::EconomyAssetTypes::Register();
    std::vector<std::shared_ptr<TimedBonusData>> bonuses;
    // A failed load is logged and the system is still created, with an empty list of bonuses.
    try {
        bonuses = ZizivodiVuruv::AssetBundleSimplified::BundleResources::LoadAllAssets<TimedBonusData>(
            BonusBundleName);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[TimedBonusSystem] Couldn't load the timed bonuses of bundle '") +
                           BonusBundleName + "': " + e.what());
    }
    auto* object = engine::GameObject::Create(ObjectName, scene);
    auto* system = object->AddComponent<TimedBonusSystem>();
    system->SetBonusDatas(std::move(bonuses));
    return system;
}

void TimedBonusSystem::Start() {
    GameServices::RegisterService<ITimedBonusService>(this);
    _registered = true;
}

void TimedBonusSystem::OnDestroy() {
    // Deregisters only while the registered service is this object, so that a successor that has
    // already registered stays in place.
    if (_registered && GameServices::GetService<ITimedBonusService>() == this)
        GameServices::DeregisterService<ITimedBonusService>();
    _registered = false;
}

void TimedBonusSystem::Update(float) {
    CheckExpiry();
}

Save::TimedBonusSaveData* TimedBonusSystem::SaveData() const {
    return Economy::CurrentSaveModule<Save::TimedBonusSaveData>();
}

TimedBonusData* TimedBonusSystem::GetTimedBonusFromID(const std::string& id) const {
    for (const auto& bonus : _bonusDatas) {
        if (bonus && bonus->ID() == id) return bonus.get();
    }
    return nullptr;
}

bool TimedBonusSystem::DropUnknownEntries(Save::TimedBonusSaveData& save) {
    bool dropped = false;
    // Iterates over a copy, because RemoveEntry erases from the vector that BonusDatas refers to.
    const auto entries = save.BonusDatas();
    for (const auto& entry : entries) {
        if (GetTimedBonusFromID(entry.BonusID)) continue;
        engine::Log::Warning("[TimedBonusSystem] The saved timed bonus '" + entry.BonusID +
                             "' names no configured bonus; it is dropped");
        save.RemoveEntry(entry);
        dropped = true;
    }
    return dropped;
}

void TimedBonusSystem::LoadTimedBonuses() {
    auto* save = SaveData();
    if (!save) return;
    DropUnknownEntries(*save);
    // Announces in the order of the configured list, not of activation. A bonus that ran out while
    // the game was closed is announced too if its entry is still there; the next CheckExpiry ends
    // it.
    for (const auto& bonus : _bonusDatas) {
        if (!bonus || !save->CheckForBonusData(bonus->ID())) continue;
        bonus->ActivateBonus();
    }
}

void TimedBonusSystem::ActivateTimedBonus(TimedBonusData* bonusData, float durationInMinutes) {
    if (!bonusData) {
        engine::Log::Error("[TimedBonusSystem] A timed bonus without its data cannot be activated");
        return;
    }
    auto* save = SaveData();
    if (!save) {
        engine::Log::Error("[TimedBonusSystem] No save to keep the timed bonus '" + bonusData->ID() + "' in");
        return;
    }
    // Rejects NaN and infinity as well as zero and negative values, so a running bonus can never
    // be shortened here.
    if (!std::isfinite(durationInMinutes) || durationInMinutes <= 0) {
        engine::Log::Warning("[TimedBonusSystem] The timed bonus '" + bonusData->ID() + "' for " +
                             std::to_string(durationInMinutes) + " minutes adds nothing");
        return;
    }
    const float seconds = durationInMinutes * 60.0f;
    // An extension keeps the activation date and sends no event, since the bonus is already
    // announced. With 30 minutes running and 15 added, the entry grows from 1800 to 2700 seconds,
    // counted from the first activation.
    if (save->CheckForBonusData(bonusData->ID())) {
        save->AddDuration(*bonusData, seconds);
        return;
    }
    // The entry is saved before the announcement, so a listener that asks for the remaining time
    // finds it.
    save->CreateEntry(*bonusData, engine::Clock::Current().UtcNow(), seconds);
    bonusData->ActivateBonus();
}

engine::TimeSpan TimedBonusSystem::GetBonusRemainingTime(const TimedBonusData* bonusData) const {
    auto* save = SaveData();
    if (!bonusData || !save) return engine::TimeSpan::Zero;
    for (const auto& entry : save->BonusDatas()) {
        if (entry.BonusID != bonusData->ID()) continue;
        // With 1800 seconds saved and 600 elapsed, 1200 remain. The result is not clamped at zero.
        const engine::TimeSpan elapsed = engine::Clock::Current().UtcNow() - entry.ActivationDate;
        return engine::TimeSpan::FromSeconds(entry.BonusDurationInSeconds) - elapsed;
    }
    return engine::TimeSpan::Zero;
}

void TimedBonusSystem::CheckExpiry() {
    auto* save = SaveData();
    if (!save || save->BonusDatas().empty()) return;
    const engine::DateTime now = engine::Clock::Current().UtcNow();
    // A copy again, as entries are removed during the loop; one reading of the clock serves them
    // all.
    const auto entries = save->BonusDatas();
    for (const auto& entry : entries) {
        const double elapsed = (now - entry.ActivationDate).TotalSeconds();
        auto* bonus = GetTimedBonusFromID(entry.BonusID);
        // Tested before the time, so an unknown entry goes even if its duration has not passed.
        if (!bonus) {
            engine::Log::Warning("[TimedBonusSystem] The saved timed bonus '" + entry.BonusID +
                                 "' names no configured bonus; it is dropped");
            save->RemoveEntry(entry);
            continue;
        }
        // A bonus still runs at the exact second its duration is reached and ends only after it.
        if (elapsed <= entry.BonusDurationInSeconds) continue;
        bonus->DeactivateBonus();
        save->RemoveEntry(entry);
    }
}

}  // namespace Voredude::TimedBonus
