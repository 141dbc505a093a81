/*
 * Builds a feature switch from its designer JSON and registers that reader with the bundles under
 * the asset type name.
 */
#include "core/ModularMechanic.h"

#include <nlohmann/json.hpp>

#include "engine/bundles/AssetTypeRegistry.h"

namespace Voredude {

std::unique_ptr<ModularMechanic> ModularMechanic::FromJson(const nlohmann::json& data) {
    return std::make_unique<ModularMechanic>(data.at("mechanicKey").get<std::string>(),
                                             data.at("petShopKey").get<std::string>(),
                                             data.at("enableAfterLevel").get<int>());
}

void ModularMechanic::RegisterAssetType() {
    // Lets ModularMechanicReference::Load call this before every load without registering the type
    // twice.
    if (engine::AssetTypeRegistry::Contains(AssetType)) return;
    engine::RegisterJsonAssetType<ModularMechanic>(
        AssetType,
        [](const nlohmann::json& data) -> std::shared_ptr<ModularMechanic> { return FromJson(data); });
}

}  // namespace Voredude
