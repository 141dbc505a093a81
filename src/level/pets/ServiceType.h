#pragma once
// One pet service (grooming, shower, a wish...). Designer data; services are compared by
// asset identity, so holders keep and compare pointers to the loaded asset.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/bundles/Asset.h"

namespace Voredude::Gameplay {

class ServiceType : public engine::Asset {
public:
    // { "icon": sprite name, "displayName": text = "Service Name", "name": text = "service_name",
    //   "isRandom": bool, "isWishService": bool, "canBeRandomlyAssigned": bool }
    static std::shared_ptr<ServiceType> FromJson(const nlohmann::json& data);

    void Setup(std::string name, std::string displayName) {
        _name = std::move(name);
        _displayName = std::move(displayName);
    }

    const std::string& Icon() const { return _icon; }
    const std::string& DisplayName() const { return _displayName; }
    const std::string& Name() const { return _name; }
    // A placeholder that the level replaces by a concrete service.
    bool IsRandom() const { return _isRandom; }
    void SetIsRandom(bool value) { _isRandom = value; }
    bool IsWishService() const { return _isWishService; }
    void SetIsWishService(bool value) { _isWishService = value; }
    bool CanBeRandomlyAssigned() const { return _canBeRandomlyAssigned; }
    void SetCanBeRandomlyAssigned(bool value) { _canBeRandomlyAssigned = value; }

private:
    std::string _icon;
    std::string _displayName = "Service Name";
    std::string _name = "service_name";
    bool _isRandom = false;
    bool _isWishService = false;
    bool _canBeRandomlyAssigned = false;
};

}  // namespace Voredude::Gameplay
