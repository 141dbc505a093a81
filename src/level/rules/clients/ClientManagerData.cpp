/*
 * Turns the client manager's JSON into a checked ClientManagerData object. RegisterAssetType
 * installs FromJson as the loader of the asset type, so the asset is parsed and checked in one
 * pass. The first wrong field throws, and the half-filled result is dropped with it.
 */
#include "level/rules/clients/ClientManagerData.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/bundles/AssetTypeRegistry.h"

namespace Voredude::Gameplay::Clients {

void ClientManagerData::RegisterAssetType() {
    if (engine::AssetTypeRegistry::Contains(AssetType)) return;
    engine::RegisterJsonAssetType<ClientManagerData>(
        AssetType,
        [](const nlohmann::json& data) -> std::shared_ptr<ClientManagerData> { return FromJson(data); });
}

std::shared_ptr<ClientManagerData> ClientManagerData::FromJson(const nlohmann::json& data) {
    if (!data.is_object()) throw std::runtime_error("ClientManagerData: expected an object");
    auto result = std::make_shared<ClientManagerData>();
    // An absent key keeps the default from the class, while a key that is present with another
    // type, null included, is refused.
    if (data.contains("ControllerTemplate")) {
        if (!data.at("ControllerTemplate").is_string())
            throw std::runtime_error("ClientManagerData.ControllerTemplate: expected a text");
        result->ControllerTemplate = data.at("ControllerTemplate").get<std::string>();
    }
    if (data.contains("SendOwnerToPickupInterval")) {
        const nlohmann::json& interval = data.at("SendOwnerToPickupInterval");
        // The type is tested first because reading a float from a text would throw the JSON
        // library's own error instead of this message. Zero is accepted.
        if (!interval.is_number() || interval.get<float>() < 0)
            throw std::runtime_error(
                "ClientManagerData.SendOwnerToPickupInterval: expected seconds, not negative");
        result->SendOwnerToPickupInterval = interval.get<float>();
    }
    // The tests run left to right, since at() throws on a missing key.
    if (!data.contains("ClientTemplates") || !data.at("ClientTemplates").is_array() ||
        data.at("ClientTemplates").empty())
        throw std::runtime_error(
            "ClientManagerData.ClientTemplates: expected a list of at least one template");
    const nlohmann::json& templates = data.at("ClientTemplates");
    for (size_t i = 0; i < templates.size(); ++i) {
        // Built before the checks so that each error names its entry: the third one gives
        // "ClientManagerData.ClientTemplates[2]".
        const std::string where = "ClientManagerData.ClientTemplates[" + std::to_string(i) + "]";
        const nlohmann::json& entry = templates[i];
        if (!entry.is_object() || !entry.contains("Name") || !entry.at("Name").is_string() ||
            entry.at("Name").get<std::string>().empty())
            throw std::runtime_error(where + ".Name: expected a name");
        ClientTemplate clientTemplate;
        clientTemplate.Name = entry.at("Name").get<std::string>();
        try {
            // An entry without "Data" is parsed as an empty object, so ClientData::FromJson
            // decides what that means.
            clientTemplate.Data = std::make_shared<ClientData>(
                ClientData::FromJson(entry.contains("Data") ? entry.at("Data") : nlohmann::json::object()));
        } catch (const std::runtime_error& e) {
            // Puts the entry's path before the inner message, which is expected to start with the
            // field's name.
            throw std::runtime_error(where + ".Data." + e.what());
        }
        result->ClientTemplates.push_back(std::move(clientTemplate));
    }
    return result;
}

}  // namespace Voredude::Gameplay::Clients
