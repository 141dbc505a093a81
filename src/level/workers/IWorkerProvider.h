#pragma once
// The level's workers as seen by the rest of the game.
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace Voredude::Gameplay::Workers {

class Worker;

class IWorkerProvider {
public:
    virtual ~IWorkerProvider() = default;
    // Appends every worker in scene order.
    virtual void GetWorkers(std::vector<Worker*>& workers) = 0;
    // The first worker that is a T (subclasses match), or null.
    template <typename T>
    T* GetWorker() {
        std::vector<Worker*> workers;
        GetWorkers(workers);
        for (auto* worker : workers) {
            if (auto* typed = dynamic_cast<T*>(worker)) return typed;
        }
        return nullptr;
    }
    // The first worker whose exact class is the type, or null.
    virtual Worker* GetWorker(std::type_index type) = 0;
    virtual void MakeWorkersCelebrate() = 0;
    virtual void SetPauseOrders(bool paused) = 0;
};

}  // namespace Voredude::Gameplay::Workers
