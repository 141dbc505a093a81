#include "core/ModularMechanic.h"

#include <nlohmann/json.hpp>

namespace Voredude {

std::unique_ptr<ModularMechanic> ModularMechanic::FromJson(const nlohmann::json& data) {
    return std::make_unique<ModularMechanic>(data.at("mechanicKey").get<std::string>(),
                                             data.at("petShopKey").get<std::string>(),
                                             data.at("enableAfterLevel").get<int>());
}

}  // namespace Voredude
