#pragma once
// A named feature switch of one pet shop, on once enough of that pet shop's levels are
// completed. The loaded asset is the single holder of the flag while the process runs; the
// flag starts off and is never saved. Its asset type in bundles is "ModularMechanic" (the JSON
// form below); the bundle keeps the loaded object, so every reference gets that one object.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>

#include "engine/bundles/Asset.h"
#include "engine/core/Signal.h"

namespace Voredude {

class ModularMechanic : public engine::Asset {
public:
    static constexpr const char* AssetType = "ModularMechanic";
    // Registers the asset type with the bundles (once is enough; again changes nothing).
    static void RegisterAssetType();

    // Raised with the new flag, only when it changes.
    engine::Signal<bool> OnEnabledChanged;

    ModularMechanic(std::string mechanicKey, std::string petShopKey, int enableAfterLevel)
        : _mechanicKey(std::move(mechanicKey)),
          _petShopKey(std::move(petShopKey)),
          _enableAfterLevel(enableAfterLevel) {}
    // Shared by identity: every holder sees the one flag.
    ModularMechanic(const ModularMechanic&) = delete;
    ModularMechanic& operator=(const ModularMechanic&) = delete;

    // Designer data: { "mechanicKey": text, "petShopKey": text, "enableAfterLevel": int }.
    // Throws nlohmann::json::exception when a field is missing or of the wrong kind.
    static std::unique_ptr<ModularMechanic> FromJson(const nlohmann::json& data);

    // Matched against the ids of the remote threshold list.
    const std::string& MechanicKey() const { return _mechanicKey; }
    // Key text of the pet shop whose progress turns the switch on.
    const std::string& PetShopKey() const { return _petShopKey; }
    // Completed levels of that pet shop from which the switch is on.
    int EnableAfterLevel() const { return _enableAfterLevel; }

    bool IsEnabled() const { return _isEnabled; }
    void SetIsEnabled(bool value) {
        if (value == _isEnabled) return;
        _isEnabled = value;
        OnEnabledChanged.Emit(value);
    }

private:
    std::string _mechanicKey;
    std::string _petShopKey;
    int _enableAfterLevel;
    bool _isEnabled = false;
};

}  // namespace Voredude
