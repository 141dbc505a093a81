/*
 * Builds timed bonuses from designer JSON and turns their start and end into events. ActivateBonus
 * and DeactivateBonus change the running flag and then call InvokeEvent, where each concrete kind
 * dispatches its own event type. The flag lives only in the asset, while the duration is read from
 * the current save module.
 */
#include "economy/timedbonus/TimedBonusData.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "economy/SaveModules.h"
#include "economy/timedbonus/TimedBonusEvents.h"
#include "economy/timedbonus/TimedBonusSaveData.h"
#include "engine/bundles/AssetTypeRegistry.h"
#include "engine/core/Log.h"

namespace Voredude::TimedBonus {

namespace {

IEventManager* Bus() {
    return ServiceLocator::GameServices::GetService<IEventManager>();
}

}  // namespace

void TimedBonusData::RegisterAssetType() {
    engine::RegisterJsonAssetType<TimedBonusData>(AssetType,
                                                  [](const nlohmann::json& j) { return FromJson(j); });
}

// "kind" and "id" are required and a missing one throws; "icon" falls back to an empty string.
std::shared_ptr<TimedBonusData> TimedBonusData::FromJson(const nlohmann::json& data) {
    const std::string kind = data.at("kind").get<std::string>();
    std::string id = data.at("id").get<std::string>();
    std::string icon = data.value("icon", std::string());
    // The kinds take the same data and differ in the class created, and so in the event
    // dispatched.
    if (kind == "InfiniteCourierSpeedBonusData")
        return std::make_shared<InfiniteCourierSpeedBonusData>(std::move(id), std::move(icon));
    if (kind == "InfiniteDoubleProfitBonusData")
        return std::make_shared<InfiniteDoubleProfitBonusData>(std::move(id), std::move(icon));
    if (kind == "InfiniteWorkstationMaintenanceBonusData")
        return std::make_shared<InfiniteWorkstationMaintenanceBonusData>(std::move(id), std::move(icon));
    if (kind == "InfiniteLivesBonusData")
        return std::make_shared<InfiniteLivesBonusData>(std::move(id), std::move(icon));
    throw std::invalid_argument("unknown timed bonus kind '" + kind + "'");
}

// The flag is set before InvokeEvent, which reads IsActive to fill the event.
void TimedBonusData::ActivateBonus() {
    _isActive = true;
    InvokeEvent();
}

void TimedBonusData::DeactivateBonus() {
    _isActive = false;
    InvokeEvent();
}

// Gives 0 with the same log message whether the save module or the entry is missing.
float TimedBonusData::GetDuration() const {
    auto* data = Economy::CurrentSaveModule<Save::TimedBonusSaveData>();
    if (!data) {
        engine::Log::Error("The bonus you are checking is not active!");
        return 0;
    }
    return data->GetBonusDuration(*this);
}

void InfiniteCourierSpeedBonusData::InvokeEvent() {
    if (auto* bus = Bus()) bus->DispatchEvent(Events::InfiniteCourierSpeedEvent(IsActive(), ID()));
}

void InfiniteDoubleProfitBonusData::InvokeEvent() {
    if (auto* bus = Bus()) bus->DispatchEvent(Events::InfiniteDoubleProfitEvent(IsActive(), ID()));
}

void InfiniteWorkstationMaintenanceBonusData::InvokeEvent() {
    if (auto* bus = Bus()) bus->DispatchEvent(Events::InfiniteWorkstationMaintenanceEvent(IsActive(), ID()));
}

// Unlike the booster events, this one carries no bonus id.
void InfiniteLivesBonusData::InvokeEvent() {
    if (auto* bus = Bus()) bus->DispatchEvent(Events::InfiniteLivesBonusEvent(IsActive()));
}

}  // namespace Voredude::TimedBonus
