#pragma once
// A booster kind: a designer data asset of the bundle "boosters" that also holds the player's
// stock of it for the running process (units, fragments, availability), read from and written
// to the save through BoosterSaveData. Pre-game boosters act for a whole level from its start;
// in-game boosters act once on the running level when used from the HUD.
//
// Designer data: { "kind": the class name ("CourierSpeedBooster", ...), "id": text (save key),
// "title", "description": text keys of the table "Boosters", "icon": sprite name,
// "defaultAmount": int, "maximumFragments": int, "isAvailable": bool,
// "buttonVFXColor": [r, g, b, a] } plus the kind's own numbers.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/bundles/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"

namespace Voredude::Boosters {

class Booster : public engine::Asset {
public:
    static constexpr const char* AssetType = "Booster";
    // Registers the asset types of the bundle "boosters": "Booster", "BoosterLibrary" and
    // "TimedBonusData" (again changes nothing).
    static void RegisterAssetTypes();
    // The kind named by "kind"; throws std::invalid_argument for an unknown kind or a value out
    // of range, nlohmann::json::exception for a missing field or one of the wrong type.
    static std::shared_ptr<Booster> FromJson(const nlohmann::json& data);

    ~Booster() override = default;

    // The change of the amount: +n, 0 on a reset, -1 on a spend.
    engine::Signal<int> OnAmountChanged;
    // After any change of the booster's state.
    engine::Signal<Booster*> OnChanged;

    const std::string& ID() const { return _id; }
    const std::string& Title() const { return _title; }
    const std::string& Description() const { return _description; }
    const std::string& Icon() const { return _icon; }
    // The store product that sells more of it (in-game boosters; empty when none does).
    const std::string& StoreProductId() const { return _storeProductId; }
    int DefaultAmount() const { return _defaultAmount; }
    int Amount() const { return _amount; }
    int Fragments() const { return _fragments; }
    int MaximumFragments() const { return _maximumFragments; }
    bool IsAvailable() const { return _isAvailable; }
    // The designer's availability, which a new save starts with.
    bool DesignerAvailability() const { return _designerIsAvailable; }
    engine::Color ButtonVFXColor() const { return _buttonVFXColor; }
    bool IsFree() const { return _isFree; }

    // Announces the booster's effect when it is free or has units; otherwise logs and does
    // nothing.
    virtual void Use();
    // Sets the saved state without events.
    virtual void Setup(int amount, int fragments, bool isAvailable);
    virtual void InvokeEvent() = 0;

    void IncreaseAmount(int n);
    // Spends one unit, unless free.
    void DecreaseAmount();
    void ResetAmount();
    void AddFragments(int n);
    // Turns every whole set of fragments into a unit.
    void CollectBoosters();
    void ResetFragments();
    void SetAvailable(bool isAvailable);
    void SetFree(bool isFree);

protected:
    Booster() = default;
    // Reads the fields every kind has.
    void ReadCommon(const nlohmann::json& data);

private:
    std::string _id;
    std::string _title;
    std::string _description;
    std::string _icon;
    std::string _storeProductId;
    int _defaultAmount = 0;
    int _maximumFragments = 0;
    bool _designerIsAvailable = true;
    engine::Color _buttonVFXColor{0, 1, 1, 1};
    int _amount = 0;
    int _fragments = 0;
    bool _isAvailable = true;
    bool _isFree = false;
};

}  // namespace Voredude::Boosters
