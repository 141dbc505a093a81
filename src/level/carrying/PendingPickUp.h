#pragma once
// A pick-up that takes a moment (a worker bending down): the object is taken out of its
// container at once and stored in the carrier later. While it is pending the object is never
// held by nothing: its source keeps it promised (a reservable source stays reserved for it, so
// nothing else is stored there), and cancelling - a stop, the end of the level, the carrier
// going away, or this record being destroyed - puts it back where it came from.
//
// A loose object (a pet on the floor) has no source: it stays where it is during the bend-down.
// Either way the object is promised to this carrier while the pick-up is pending, so no other
// carrier's pick-up of it begins meanwhile. A loose object destroyed, stored elsewhere or no
// longer willing to go to the carrier by the time the hands close is simply not picked up.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Behaviour.h"
#include "level/carrying/ContainerSlot.h"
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
            _object = std::exchange(other._object, HeldObject{});
            _reservedHere = std::exchange(other._reservedHere, false);
            _hadReservation = std::exchange(other._hadReservation, false);
            _reservedFor = std::exchange(other._reservedFor, HeldObject{});
            _loose = std::exchange(other._loose, false);
            _looseFrom = std::exchange(other._looseFrom, nullptr);
            if (std::exchange(other._promised, false)) {
                _promised = true;
                std::replace(Promises().begin(), Promises().end(), &other, this);
            }
        }
        return *this;
    }

    // Takes the object out of the source for the carrier. False (and nothing taken) when the
    // source refuses, when the carrier already carries something, when one is pending, or when
    // another carrier's pick-up has the source's object promised.
    bool Begin(IObjectContainer& source, IObjectCarrier& carrier, std::string& blockType) {
        blockType.clear();
        if (!IsPending()) Forget();  // an earlier object destroyed meanwhile
        if (IsPending() || carrier.IsCarryingObject() || IsPromised(source.Object())) {
            blockType = "Generic";
            return false;
        }
        auto* reservable = dynamic_cast<IReservable*>(&source);
        bool hadReservation = reservable && reservable->HasReservation();
        auto* slot = dynamic_cast<ContainerSlot*>(&source);
        ICarriableObject* reservedFor = slot ? slot->ReservedObject() : nullptr;
        ICarriableObject* object = source.Get(&carrier, blockType);
        if (!object) return false;
        _source = Holder<IObjectContainer>(&source);
        _carrier = Holder<IObjectCarrier>(&carrier);
        _object.Set(object);
        _hadReservation = hadReservation;
        _reservedFor.Set(reservedFor ? reservedFor : object);
        _reservedHere = reservable && !hadReservation;
        if (_reservedHere) reservable->Reserve(object);
        Promise();
        return true;
    }

    // Promises a loose object to the carrier for the bend-down; the object stays where it is.
    // False (nothing promised) when the carrier already carries something or a pick-up is
    // pending, when another carrier's pick-up has the object promised, or when the object
    // refuses to go to the carrier.
    bool BeginLoose(ICarriableObject& object, IObjectCarrier& carrier, std::string& blockType) {
        blockType.clear();
        if (!IsPending()) Forget();  // an earlier object destroyed meanwhile
        if (IsPending() || carrier.IsCarryingObject() || IsPromised(&object)) {
            blockType = "Generic";
            return false;
        }
        if (!object.CanBeTransferred(&carrier, blockType)) {
            if (blockType.empty()) blockType = "Generic";
            return false;
        }
        _carrier = Holder<IObjectCarrier>(&carrier);
        _object.Set(&object);
        _loose = true;
        _looseFrom = object.Container();
        Promise();
        return true;
    }

    // An object destroyed meanwhile ends the pick-up: there is nothing left to put anywhere.
    bool IsPending() const { return _object.Get() != nullptr; }
    ICarriableObject* Object() const { return _object.Get(); }
    IObjectContainer* Source() const { return _source.Get(); }
    bool IsLoose() const { return _loose; }

    // Whether some pending pick-up has the object promised to its carrier.
    static bool IsPromised(ICarriableObject* object) {
        if (object == nullptr) return false;
        for (const PendingPickUp* promise : Promises())
            if (promise->Object() == object) return true;
        return false;
    }

    // Stores the object in the carrier. When the carrier is gone or already carries something
    // else, the object goes back to its source instead (a loose one stays where it is).
    void Complete() {
        if (!IsPending()) {
            Forget();
            return;
        }
        if (_loose) {
            CompleteLoose();
            return;
        }
        IObjectCarrier* carrier = _carrier.Get();
        if (!carrier || carrier->IsCarryingObject()) {
            Cancel();
            return;
        }
        if (_reservedHere) {
            if (auto* reservable = dynamic_cast<IReservable*>(_source.Get())) reservable->CancelReservation();
        }
        ICarriableObject* object = _object.Get();
        Forget();
        carrier->Store(object);
    }

    // Puts the object back into the source it was taken from, with the source's reservation as
    // it was before. A source that is gone or has been filled meanwhile cannot take it back:
    // the object is then let go where it is rather than left naming a holder that lost it. A
    // loose object is only no longer promised.
    void Cancel() {
        if (!IsPending() || _loose) {
            Forget();
            return;
        }
        ICarriableObject* object = _object.Get();
        IObjectContainer* source = _source.Get();
        const bool hadReservation = _hadReservation;
        ICarriableObject* reservedFor = _reservedFor.Get();
        Forget();
        if (!source || (source->Object() && source->Object() != object)) {
            engine::Log::Error("[Carrying] A picked-up object could not be put back in its container.");
            object->SetContainer(nullptr);
            return;
        }
        if (source->Object() != object) source->Store(object);
        auto* reservable = dynamic_cast<IReservable*>(source);
        if (!reservable) return;
        if (hadReservation)
            reservable->Reserve(reservedFor);
        else
            reservable->CancelReservation();
    }

private:
    // Every pick-up pending anywhere, so that one object is promised to one carrier at a time.
    static std::vector<PendingPickUp*>& Promises() {
        static std::vector<PendingPickUp*> promises;
        return promises;
    }
    void Promise() {
        if (!_promised) Promises().push_back(this);
        _promised = true;
    }
    // Clears the record (nothing pending, nothing promised).
    void Forget() {
        if (_promised) std::erase(Promises(), this);
        _promised = false;
        _object.Reset();
        _source = {};
        _carrier = {};
        _loose = false;
        _looseFrom = nullptr;
    }

    void CompleteLoose() {
        ICarriableObject* object = _object.Get();
        IObjectCarrier* carrier = _carrier.Get();
        IHasObject* from = _looseFrom;
        Forget();
        std::string blockType;
        if (!carrier || carrier->IsCarryingObject() || object->Container() != from ||
            !object->CanBeTransferred(carrier, blockType))
            return;
        carrier->Store(object);
    }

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
    HeldObject _object;
    bool _reservedHere = false;
    bool _hadReservation = false;
    HeldObject _reservedFor;
    // A loose pick-up, and the holder its object had when it began (compared, never used).
    bool _loose = false;
    IHasObject* _looseFrom = nullptr;
    bool _promised = false;
};

}  // namespace Voredude::Gameplay
