#pragma once
// The client manager's designer data: asset "ClientManagerData" of the bundle "clients".
//
//   { "ControllerTemplate": "ClientController",
//     "ClientTemplates": [ { "Name": "Client_Tourist", "Data": { ClientData fields } } ],
//     "SendOwnerToPickupInterval": 0.5 }
//
// Each client template names the client's object and holds the ClientData every client of
// that template shares. A client object is a Client with its Carrier, ClientPatience,
// ClientSoundEffects and a PathFollower; its controller is a child object of that name.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/bundles/Asset.h"
#include "level/rules/clients/ClientData.h"

namespace Voredude::Gameplay::Clients {

struct ClientTemplate {
    std::string Name;
    std::shared_ptr<ClientData> Data;
};

class ClientManagerData : public engine::Asset {
public:
    static constexpr const char* BundleName = "clients";
    static constexpr const char* AssetName = "ClientManagerData";
    static constexpr const char* AssetType = "ClientManagerData";
    // Registers the asset type with the bundles (again changes nothing).
    static void RegisterAssetType();

    std::string ControllerTemplate = "ClientController";
    std::vector<ClientTemplate> ClientTemplates;
    float SendOwnerToPickupInterval = 0.5f;

    // Throws std::runtime_error naming the field that is wrong: no templates, a template
    // without a name, a negative interval, a bad ClientData field.
    static std::shared_ptr<ClientManagerData> FromJson(const nlohmann::json& data);
};

}  // namespace Voredude::Gameplay::Clients
