#pragma once
// One character dressed differently each time: a look names one skin per body part (merged in
// order into the character's skin) and a colour list per group of slots; colours are drawn from
// a seeded generator, so the same look with generators seeded alike gives the same character.
// Designer data: data/views/ClientAppearanceDataSet.json.
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/animation/Skeleton.h"
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace engine::animation {
class SkeletonAnimation;
}

namespace Voredude::Gameplay::Clients::View {

// The generator looks are drawn with: Next(min, max) is a whole number in [min, max).
class Random {
public:
    explicit Random(unsigned seed) : _engine(seed) {}
    int Next(int minValue, int maxValue) {
        if (maxValue <= minValue) return minValue;
        return minValue + static_cast<int>(_engine() % static_cast<unsigned>(maxValue - minValue));
    }

private:
    std::mt19937 _engine;
};

struct Part {
    std::string Name;
    std::vector<std::string> Variations;
};

struct SlotCategory {
    std::string Name;
    std::vector<std::string> SlotNames;
};

struct PartVariation {
    std::shared_ptr<const Part> PartAsset;
    int Variation = 0;
    // The chosen variation; out of range: the first one (none for an empty part), with an error.
    std::string Get() const;
};

struct CategoryColor {
    std::shared_ptr<const SlotCategory> Category;
    std::vector<engine::Color> Colors;
};

struct AppearanceData {
    std::vector<PartVariation> Parts;
    std::vector<CategoryColor> Colors;
};

class AppearanceDataSet {
public:
    // {"parts": {name: [variations]}, "slotCategories": {name: [slots]},
    //  "appearances": [{"parts": [{"part", "variation"}], "colors": [{"category", "colors": ["#RRGGBB"]}]}]}.
    // Unknown names and malformed entries are logged with what was wrong and left out.
    static AppearanceDataSet FromJson(const nlohmann::json& json);
    // The shipped set for clients.
    static const AppearanceDataSet& Clients();

    const AppearanceData* GetAppearance(Random& random) const;
    const AppearanceData* GetRandomAppearance() const;
    const std::vector<AppearanceData>& Appearances() const { return _appearances; }

private:
    std::vector<AppearanceData> _appearances;
};

class ClientAppearance : public engine::Behaviour {
public:
    engine::animation::SkeletonAnimation* _skeleton = nullptr;
    float _fadeDuration = 0.5f;

    void Setup(const AppearanceData& appearance);
    void Setup(const AppearanceData& appearance, Random& random);
    void Show() { StartFade(1.f); }
    void Hide() { StartFade(0.f); }
    void Dispose();
    float CurrentAlpha() const { return _currentAlpha; }
    // The colour drawn for a slot (none when no category names it).
    std::optional<engine::Color> Tint(const std::string& slot) const {
        auto it = _tints.find(slot);
        return it == _tints.end() ? std::nullopt : std::optional<engine::Color>(it->second);
    }

protected:
    void Update(float deltaTime) override;

private:
    void StartFade(float to);
    void RefreshColors();

    const AppearanceData* _appearanceData = nullptr;
    bool _fading = false;
    float _fadeFrom = 1, _fadeTo = 1, _fadeTime = 0;
    float _currentAlpha = 1;
    std::map<std::string, engine::Color> _tints;
};

}  // namespace Voredude::Gameplay::Clients::View
