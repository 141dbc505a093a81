#pragma once
// Base of every level workstation. It knows its kind (data set), its level with that level's
// data, its place on the walkable surface (the waypoint on its object) and the task providers
// on its object.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Entity.h"
#include "core/navigation/IGrounded.h"
#include "engine/core/Signal.h"
#include "level/workers/IInteractable.h"
#include "level/workstations/IHasTasks.h"
#include "level/workstations/IWorkstation.h"

namespace Voredude {
class Waypoint;
}

namespace Voredude::Gameplay::Workstations {

class WorkstationData;

class Workstation : public Entity, public IWorkstation, public IInteractable {
public:
    engine::Signal<> OnSetup;
    engine::Signal<> OnStopped;
    engine::Signal<> OnDispose;

    // Designer data: the station's kind.
    void SetDataSet(std::shared_ptr<WorkstationDataSet> dataSet) { _dataSet = std::move(dataSet); }

    WorkstationDataSet* DataSet() const override { return _dataSet.get(); }
    // The same data set, shared (for the views that keep it, such as the station's tooltip).
    const std::shared_ptr<WorkstationDataSet>& SharedDataSet() const { return _dataSet; }
    WorkstationData* Data() const { return _data; }
    int Level() const override { return _level; }
    // The data set's id ("" without a data set).
    const std::string& Id() const;
    bool IsActive() const override;
    // A worker may be ordered to the station.
    virtual bool IsInteractable() const { return true; }
    bool IsInteractable() override { return std::as_const(*this).IsInteractable(); }
    engine::GameObject& Transform() override { return GetGameObject(); }
    Navigation::Surface* GetSurface() override;
    Navigation::PositionInSurface GetPositionInSurface() override;

    // Collects the task providers on the object, takes the level (already in range) with its
    // data, runs SetupInternal and raises OnSetup.
    void Setup(int level) final;
    void SetActive(bool isActive) final;
    void GetAvailableTasks(std::vector<GameplayTask*>& tasks) final;
    void Dispose() override;
    void Begin() override {}
    void Stop() override;
    // Levels above the data set's highest are ignored without a message.
    void UpdateLevel(int level) override;

protected:
    virtual void SetupInternal(int level) { (void)level; }

private:
    std::shared_ptr<WorkstationDataSet> _dataSet;
    Waypoint* _waypoint = nullptr;
    std::unique_ptr<std::vector<IHasTasks*>> _hasTasks;
    WorkstationData* _data = nullptr;
    int _level = 0;
};

}  // namespace Voredude::Gameplay::Workstations
