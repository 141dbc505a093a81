#pragma once
// Offers on the map. Events marked "type" carry no object.
#include <string>
#include <utility>

#include "core/KVEvent.h"

namespace Voredude::Gameplay::Events {

// A milestone bundle can be offered (type).
class MilestoneBundleAvailableEvent : public PetShopEvent {};
// The milestone bundle was bought (type).
class MilestoneBundlePurchasedEvent : public PetShopEvent {};

// The struggle bundle was bought from the named place.
class StruggleBundlePurchasedEvent : public PetShopEvent {
public:
    explicit StruggleBundlePurchasedEvent(std::string location) : _location(std::move(location)) {}
    const std::string& Location() const { return _location; }

private:
    std::string _location;
};

// The welcome-back bundle was bought from the named place.
class WelcomeBackBundlePurchasedEvent : public PetShopEvent {
public:
    explicit WelcomeBackBundlePurchasedEvent(std::string location) : _location(std::move(location)) {}
    const std::string& Location() const { return _location; }

private:
    std::string _location;
};

}  // namespace Voredude::Gameplay::Events
