#pragma once
// Roots of everything sent on the event bus. Events are made by their sender for one
// dispatch; the bus keeps no reference to them afterwards.

namespace Voredude {

class KVEvent {
public:
    virtual ~KVEvent() = default;
};

// Base of the game's events in every subsystem.
class PetShopEvent : public KVEvent {};

}  // namespace Voredude
