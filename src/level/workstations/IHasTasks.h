#pragma once
#include <vector>

namespace Voredude::Gameplay::Workstations {

class GameplayTask;

// A part of a workstation's object that offers tasks.
class IHasTasks {
public:
    virtual ~IHasTasks() = default;
    // Appends the provider's tasks to the list.
    virtual void GetAllTasks(std::vector<GameplayTask*>& tasks) = 0;
};

}  // namespace Voredude::Gameplay::Workstations
