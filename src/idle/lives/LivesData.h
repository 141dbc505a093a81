#pragma once
// The lives' designer data (asset type "LivesData", bundle "core"):
//
//   { "livesBundleCost": [ { "currency": "gems", "amount": 10 } ], "livesBundleCount": 5,
//     "maxLives": 5, "minutesTillLifeGiven": 30 }
//
// A period left out is 5 minutes.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "economy/currencies/Cost.h"
#include "engine/bundles/Asset.h"

namespace Voredude::Idle::Lives {

class LivesData : public engine::Asset {
public:
    static constexpr const char* AssetType = "LivesData";
    static constexpr const char* BundleName = "core";
    static constexpr const char* AssetName = "LivesData";
    static constexpr int DefaultMinutesTillLifeGiven = 5;

    LivesData() = default;
    LivesData(int maxLives, int minutesTillLifeGiven, int livesBundleCount = 0)
        : _livesBundleCount(livesBundleCount),
          _maxLives(maxLives),
          _minutesTillLifeGiven(minutesTillLifeGiven) {}

    // Throws std::runtime_error naming the field that is wrong.
    static std::shared_ptr<LivesData> FromJson(const nlohmann::json& data);
    static void RegisterAssetType();
    // The first LivesData of the bundle "core"; throws std::runtime_error when there is none.
    static std::shared_ptr<LivesData> Load();

    // The price; its currencies are found when the data is loaded.
    const Currencies::Cost& LivesBundleCost() const { return _livesBundleCost; }
    int LivesBundleCount() const { return _livesBundleCount; }
    int MaxLives() const { return _maxLives; }
    int MinutesTillLifeGiven() const { return _minutesTillLifeGiven; }
    void Setup(int maxLives, int minutesTillLifeGiven) {
        _maxLives = maxLives;
        _minutesTillLifeGiven = minutesTillLifeGiven;
    }

private:
    Currencies::Cost _livesBundleCost;
    int _livesBundleCount = 0;
    int _maxLives = 5;
    int _minutesTillLifeGiven = DefaultMinutesTillLifeGiven;
};

}  // namespace Voredude::Idle::Lives
