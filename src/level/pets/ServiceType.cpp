/*
 * Reads a service from JSON: a missing key takes the same default as the member initialiser in the
 * class, but a key holding a value of the wrong type makes value() throw.
 */
#include "level/pets/ServiceType.h"

#include <nlohmann/json.hpp>

namespace Voredude::Gameplay {

std::shared_ptr<ServiceType> ServiceType::FromJson(const nlohmann::json& data) {
    auto service = std::make_shared<ServiceType>();
    service->_icon = data.value("icon", std::string());
    service->_displayName = data.value("displayName", std::string("Service Name"));
    service->_name = data.value("name", std::string("service_name"));
    service->_isRandom = data.value("isRandom", false);
    service->_isWishService = data.value("isWishService", false);
    service->_canBeRandomlyAssigned = data.value("canBeRandomlyAssigned", false);
    return service;
}

}  // namespace Voredude::Gameplay
