#pragma once
#include <vector>

namespace Voredude::Gameplay::Workstations {

class GameplayTask;
class WorkstationDataSet;

// The life of one level workstation: set up at a level, begun and stopped with every level,
// raised to new levels by delivered upgrades.
class IWorkstation {
public:
    virtual ~IWorkstation() = default;
    virtual WorkstationDataSet* DataSet() const = 0;
    virtual int Level() const = 0;
    virtual bool IsActive() const = 0;
    virtual void Setup(int level) = 0;
    virtual void Dispose() = 0;
    virtual void SetActive(bool isActive) = 0;
    // Appends the tasks the station's providers offer that can be performed now.
    virtual void GetAvailableTasks(std::vector<GameplayTask*>& tasks) = 0;
    virtual void Begin() = 0;
    virtual void Stop() = 0;
    virtual void UpdateLevel(int level) = 0;
};

}  // namespace Voredude::Gameplay::Workstations
