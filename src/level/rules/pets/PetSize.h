#pragma once
// A pet size: how much longer work on such a pet takes and how long one of its patience
// levels lasts. Designer data, shared by identity; the asset's name is the size's name.
#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "engine/bundles/Asset.h"

namespace Voredude::Gameplay::Pets {

class PetSize : public engine::Asset {
public:
    // { "effortMultiplier": float = 1, "basePatience": float = 60 }.
    static std::shared_ptr<PetSize> FromJson(const nlohmann::json& data);

    void Setup(float effortMultiplier, float basePatience) {
        _effortMultiplier = effortMultiplier;
        _basePatience = basePatience;
    }
    // Factor on the base duration of every task done on a pet of this size.
    float EffortMultiplier() const { return _effortMultiplier; }
    // Seconds of one patience level at decay 1.
    float BasePatience() const { return _basePatience; }

private:
    float _effortMultiplier = 1;
    float _basePatience = 60;
};

}  // namespace Voredude::Gameplay::Pets
