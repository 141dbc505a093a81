#pragma once
// One container over several slots: storing goes into the first slot that can take the
// object; taking out goes through each slot on its own, so Get of the group never returns
// anything.
#include <string>
#include <vector>

#include "core/navigation/IGrounded.h"
#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"
#include "level/carrying/ContainerSlot.h"
#include "level/carrying/IObjectContainer.h"

namespace Voredude {
class Waypoint;
}

namespace Voredude::Gameplay {

class ObjectContainerGroup : public engine::Behaviour, public IObjectContainer, public Navigation::IGrounded {
public:
    engine::Signal<Pets::Pet*> OnAdded;
    engine::Signal<Pets::Pet*> OnRemoved;

    // The group itself holds nothing; its slots do.
    ICarriableObject* Object() override { return nullptr; }
    engine::GameObject* AttachPosition() override { return _attachPosition; }
    void SetAttachPosition(engine::GameObject* attachPosition) { _attachPosition = attachPosition; }
    Navigation::Surface* GetSurface() override;
    Navigation::PositionInSurface GetPositionInSurface() override;
    void SetWaypoint(Voredude::Waypoint* waypoint) { _waypoint = waypoint; }
    const std::vector<ContainerSlot*>& Slots() const { return _slots; }

    ICarriableObject* Get(IHasObject* destination, std::string& blockType) override;
    bool CanStore(ICarriableObject* object, std::string& blockType) override;
    virtual bool TryGetAvailableSlot(ICarriableObject* object, ContainerSlot*& slot);
    // A missing object raises InvalidObjectStoredException.
    void Store(ICarriableObject* object) override;
    ICarriableObject* Remove(ICarriableObject* object) override;
    // Sets every slot up at the group's position; runs when the group starts.
    virtual void Setup();
    void AddSlot(ContainerSlot* slot) { _slots.push_back(slot); }

protected:
    void Start() override { Setup(); }

private:
    engine::GameObject* _attachPosition = nullptr;
    Voredude::Waypoint* _waypoint = nullptr;
    std::vector<ContainerSlot*> _slots;
};

}  // namespace Voredude::Gameplay
