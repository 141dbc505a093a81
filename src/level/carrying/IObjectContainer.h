#pragma once
// Something objects are stored in: slots, slot groups, station containers.
#include <string>

#include "level/carrying/IHasObject.h"

namespace Voredude::Gameplay {

class IObjectContainer : public virtual IHasObject {
public:
    // Takes the object out for the destination, or returns null with the reason in blockType.
    // The object keeps naming this container as its holder until it is stored elsewhere.
    virtual ICarriableObject* Get(IHasObject* destination, std::string& blockType) = 0;
    // An empty blockType means allowed.
    virtual bool CanStore(ICarriableObject* object, std::string& blockType) = 0;
};

}  // namespace Voredude::Gameplay
