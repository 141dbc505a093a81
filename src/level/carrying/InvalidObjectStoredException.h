#pragma once
// Raised when a holder is given an object it cannot hold (a misuse, never a refusal).
#include <stdexcept>
#include <string>

#include "core/TypeName.h"
#include "engine/scene/GameObject.h"
#include "level/carrying/ICarriableObject.h"
#include "level/carrying/IObjectContainer.h"

namespace Voredude::Gameplay {

class InvalidObjectStoredException : public std::runtime_error {
public:
    InvalidObjectStoredException(IObjectContainer* container, ICarriableObject* invalidObject)
        : std::runtime_error(MessageFor(container, invalidObject)),
          _container(container),
          _invalidObject(invalidObject) {}

    IObjectContainer* Container() const { return _container; }
    ICarriableObject* InvalidObject() const { return _invalidObject; }

    // "Name (Class)" for a scene behaviour, the class alone otherwise, "NULL" for none.
    static std::string TextOf(IObjectContainer* container) {
        if (!container) return "NULL";
        if (auto* behaviour = dynamic_cast<engine::Behaviour*>(container))
            return behaviour->GetGameObject().Name() + " (" + TypeName(typeid(*container)) + ")";
        return TypeName(typeid(*container));
    }
    static std::string TextOf(ICarriableObject* object) {
        if (!object) return "NULL";
        return object->transform().Name() + " (" + TypeName(typeid(*object)) + ")";
    }
    static std::string MessageFor(IObjectContainer* container, ICarriableObject* invalidObject) {
        return "Tried to store object '" + TextOf(invalidObject) + "' in container '" + TextOf(container) +
               "'";
    }

private:
    IObjectContainer* _container;
    ICarriableObject* _invalidObject;
};

}  // namespace Voredude::Gameplay
