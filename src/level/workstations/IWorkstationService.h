#pragma once
#include <typeindex>
#include <vector>

#include "level/workstations/IWorkstation.h"

namespace Voredude::Gameplay::Workstations {

// The level's registry of workstations (registered in GameServices while a level scene lives).
class IWorkstationService {
public:
    virtual ~IWorkstationService() = default;
    // The first station whose exact class is the type; nullptr when none.
    virtual IWorkstation* GetWorkstation(std::type_index type) = 0;
    // The first station that is a T (subclasses match); nullptr when none.
    template <typename T>
    T* GetWorkstation() {
        std::vector<IWorkstation*> all;
        GetWorkstations(all);
        for (auto* station : all) {
            if (auto* typed = dynamic_cast<T*>(station)) return typed;
        }
        return nullptr;
    }
    // Appends every station, active or not, group by group in order.
    virtual void GetWorkstations(std::vector<IWorkstation*>& workstations) = 0;
};

}  // namespace Voredude::Gameplay::Workstations
