/*
 * Runs a station's life cycle: Setup caches the waypoint and task providers found on the object,
 * GetAvailableTasks queries those providers, and Dispose drops them. Before Setup and after
 * Dispose no tasks are gathered.
 */
#include "level/workstations/Workstation.h"

#include "core/navigation/Waypoint.h"
#include "level/workstations/GameplayTask.h"
#include "level/workstations/WorkstationDataSet.h"

namespace Voredude::Gameplay::Workstations {

const std::string& Workstation::Id() const {
    static const std::string none;
    return _dataSet ? _dataSet->Id() : none;
}

bool Workstation::IsActive() const {
    return GetGameObject().ActiveSelf();
}

Navigation::Surface* Workstation::GetSurface() {
    return _waypoint ? _waypoint->GetSurface() : nullptr;
}

Navigation::PositionInSurface Workstation::GetPositionInSurface() {
    return _waypoint ? _waypoint->GetPositionInSurface() : Navigation::PositionInSurface{};
}

void Workstation::Setup(int level) {
    _hasTasks = std::make_unique<std::vector<IHasTasks*>>();
    _waypoint = GetGameObject().GetComponent<Waypoint>();
    GetGameObject().GetComponents<IHasTasks>(*_hasTasks);
    _level = level;
    _data = _dataSet ? _dataSet->GetWorkstationData(level) : nullptr;
    // Level and data are already in place here, so subclasses can read them, and OnSetup listeners
    // see the finished station.
    SetupInternal(level);
    OnSetup.Emit();
}

void Workstation::SetActive(bool isActive) {
    GetGameObject().SetActive(isActive);
}

void Workstation::GetAvailableTasks(std::vector<GameplayTask*>& tasks) {
    if (!_hasTasks) return;
    for (auto* provider : *_hasTasks) provider->GetAllTasks(tasks);
    // Walking backwards means an erase shifts only entries that were already checked. The filter
    // covers whatever the vector holds by now.
    for (size_t i = tasks.size(); i-- > 0;) {
        if (!tasks[i]->CanPerform()) tasks.erase(tasks.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void Workstation::Dispose() {
    if (_hasTasks) _hasTasks->clear();
    _hasTasks.reset();
    OnDispose.Emit();
}

void Workstation::Stop() {
    OnStopped.Emit();
}

void Workstation::UpdateLevel(int level) {
    // Level and data change together or not at all; providers are not collected again and OnSetup
    // is not raised.
    if (!_dataSet || level > _dataSet->MaxLevel()) return;
    _level = level;
    _data = _dataSet->GetWorkstationData(level);
}

}  // namespace Voredude::Gameplay::Workstations
