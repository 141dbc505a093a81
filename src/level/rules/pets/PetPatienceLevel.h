#pragma once
// One patience level of a pet breed: what a service done at that level is worth and whether
// reaching it makes the pet anxious. Designer data, shared by identity.
#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "engine/bundles/Asset.h"

namespace Voredude::Gameplay::Pets {

class PetPatienceLevel : public engine::Asset {
public:
    // { "prizeMultiplier": float = 1, "awardsHeart": bool, "isAnxious": bool, "isCustom": bool };
    // a missing field keeps its default, a field of the wrong kind throws.
    static std::shared_ptr<PetPatienceLevel> FromJson(const nlohmann::json& data);

    void Setup(float prizeMultiplier, bool awardsHeart) {
        _prizeMultiplier = prizeMultiplier;
        _awardsHeart = awardsHeart;
    }
    float PrizeMultiplier() const { return _prizeMultiplier; }
    bool AwardsHeart() const { return _awardsHeart; }
    bool IsAnxious() const { return _isAnxious; }
    void SetIsAnxious(bool value) { _isAnxious = value; }
    // A wish level (its meter has its own colours).
    bool IsCustom() const { return _isCustom; }
    void SetIsCustom(bool value) { _isCustom = value; }

private:
    float _prizeMultiplier = 1;
    bool _awardsHeart = false;
    bool _isAnxious = false;
    bool _isCustom = false;
};

}  // namespace Voredude::Gameplay::Pets
