#pragma once
// A pick-up that takes a moment (a worker bending down): the object is taken out of its
// container at once and stored in the carrier later. While it is pending the object is never
// held by nothing: its source keeps it promised (a reservable source stays reserved for it, so
// nothing else is stored there), and cancelling - a stop, the end of the level, the carrier
// going away, or this record being destroyed - puts it back where it came from.
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/scene/Behaviour.h"
#include "level/carrying/ICarriableObject.h"
#include "level/carrying/IObjectCarrier.h"
#include "level/carrying/IObjectContainer.h"
#include "level/carrying/IReservable.h"

namespace Voredude::Gameplay {

class PendingPickUp {
public:
    PendingPickUp() = default;
    ~PendingPickUp() { Cancel(); }
    PendingPickUp(const PendingPickUp&) = delete;
    PendingPickUp& operator=(const PendingPickUp&) = delete;
    PendingPickUp(PendingPickUp&& other) noexcept { *this = std::move(other); }
    PendingPickUp& operator=(PendingPickUp&& other) noexcept {
        if (this != &other) {
            Cancel();
            _source = std::exchange(other._source, Holder<IObjectContainer>{});
            _carrier = std::exchange(other._carrier, Holder<IObjectCarrier>{});
            _object = std::exchange(other._object, nullptr);
            _reservedHere = std::exchange(other._reservedHere, false);
            _hadReservation = std::exchange(other._hadReservation, false);
        }
        return *this;
    }

    // Takes the object out of the source for the carrier. False (and nothing taken) when the
    // source refuses, when the carrier already carries something, or when one is pending.
    bool Begin(IObjectContainer& source, IObjectCarrier& carrier, std::string& blockType) {
        blockType.clear();
        if (IsPending() || carrier.IsCarryingObject()) {
            blockType = "Generic";
            return false;
        }
        auto* reservable = dynamic_cast<IReservable*>(&source);
        bool hadReservation = reservable && reservable->HasReservation();
        ICarriableObject* object = source.Get(&carrier, blockType);
        if (!object) return false;
        _source = Holder<IObjectContainer>(&source);
        _carrier = Holder<IObjectCarrier>(&carrier);
        _object = object;
        _hadReservation = hadReservation;
        _reservedHere = reservable && !hadReservation;
        if (_reservedHere) reservable->Reserve(object);
        return true;
    }

    bool IsPending() const { return _object != nullptr; }
    ICarriableObject* Object() const { return _object; }
    IObjectContainer* Source() const { return _source.Get(); }

    // Stores the object in the carrier. When the carrier is gone or already carries something
    // else, the object goes back to its source instead.
    void Complete() {
        if (!IsPending()) return;
        IObjectCarrier* carrier = _carrier.Get();
        if (!carrier || carrier->IsCarryingObject()) {
            Cancel();
            return;
        }
        if (_reservedHere) {
            if (auto* reservable = dynamic_cast<IReservable*>(_source.Get())) reservable->CancelReservation();
        }
        ICarriableObject* object = std::exchange(_object, nullptr);
        _source = {};
        _carrier = {};
        carrier->Store(object);
    }

    // Puts the object back into the source it was taken from, with the source's reservation as
    // it was before. A source that is gone or has been filled meanwhile cannot take it back:
    // the object is then let go where it is rather than left naming a holder that lost it.
    void Cancel() {
        if (!IsPending()) return;
        ICarriableObject* object = std::exchange(_object, nullptr);
        IObjectContainer* source = _source.Get();
        _source = {};
        _carrier = {};
        if (!source || (source->Object() && source->Object() != object)) {
            engine::Log::Error("[Carrying] A picked-up object could not be put back in its container.");
            object->SetContainer(nullptr);
            return;
        }
        if (source->Object() != object) source->Store(object);
        auto* reservable = dynamic_cast<IReservable*>(source);
        if (reservable && _hadReservation) reservable->Reserve(object);
        if (reservable && _reservedHere && reservable->HasReservation() && source->Object() == object)
            reservable->CancelReservation();
    }

private:
    // A pointer to a holder that also knows whether the holder's behaviour still lives.
    template <typename T>
    class Holder {
    public:
        Holder() = default;
        explicit Holder(T* target) : _target(target) {
            if (auto* behaviour = dynamic_cast<engine::Behaviour*>(target)) _life = behaviour->LifeToken();
        }
        T* Get() const {
            if (!_target) return nullptr;
            if (_life && (!_life->alive || _life->destroyRequested)) return nullptr;
            return _target;
        }

    private:
        T* _target = nullptr;
        std::shared_ptr<engine::Object::Life> _life;
    };

    Holder<IObjectContainer> _source;
    Holder<IObjectCarrier> _carrier;
    ICarriableObject* _object = nullptr;
    bool _reservedHere = false;
    bool _hadReservation = false;
};

}  // namespace Voredude::Gameplay
