#pragma once
// The look of a patience meter and a service popup: one colour set per patience level.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace Voredude::Gameplay::Pets::View {

struct ViewSet {
    engine::Color Background = engine::Color::White();
    engine::Color Foreground = engine::Color::White();
    engine::SpritePtr Fill;
};

class PopupViewData {
public:
    // The set of a level, the level clamped to the sets there are (a default set when none).
    const ViewSet& GetColorSet(int level) const {
        static const ViewSet none;
        if (_colorSets.empty()) return none;
        if (level < 0) level = 0;
        if (level >= static_cast<int>(_colorSets.size())) level = static_cast<int>(_colorSets.size()) - 1;
        return _colorSets[static_cast<size_t>(level)];
    }
    const ViewSet& GetCustomColorSet() const { return _customColorSet; }
    const engine::SpritePtr& PlayPenIcon() const { return _playPenIcon; }
    float ShakeDuration() const { return _shakeDuration; }
    float ShakeStrength() const { return _shakeStrength; }
    int ShakeVibration() const { return _shakeVibration; }

    // Designer fields.
    std::vector<ViewSet> _colorSets;
    ViewSet _customColorSet;
    engine::SpritePtr _playPenIcon;
    float _shakeDuration = 1;
    float _shakeStrength = 0.1f;
    int _shakeVibration = 10;
};

}  // namespace Voredude::Gameplay::Pets::View
