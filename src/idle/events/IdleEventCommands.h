#pragma once
// The three commands of the idle event queue.
#include <memory>
#include <typeindex>
#include <typeinfo>

#include "core/KVEvent.h"
#include "idle/IIdleEvent.h"

namespace Voredude::Idle::Events {

// Queues the event, unless that very object is already pending. The queue shares ownership.
class IdleEventTriggered : public PetShopEvent {
public:
    explicit IdleEventTriggered(std::shared_ptr<IIdleEvent> event) : Event(std::move(event)) {}
    std::shared_ptr<IIdleEvent> Event;
};

// Removes every pending event of exactly the class of the carried one (it is used only for its
// class).
class IdleEventClear : public PetShopEvent {
public:
    explicit IdleEventClear(const IIdleEvent& event) : EventClass(typeid(event)) {}
    std::type_index EventClass;
};

// Runs at once the first pending event of exactly that class.
class ForceIdleEventCalled : public PetShopEvent {
public:
    explicit ForceIdleEventCalled(std::type_index targetEventType) : TargetEventType(targetEventType) {}
    std::type_index TargetEventType;
};

}  // namespace Voredude::Idle::Events
