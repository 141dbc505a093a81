#pragma once
// Keeps a UI rectangle inside the screen's safe area: its anchors are set from the safe area
// when created, and again whenever the screen orientation changes (a change of the safe area
// alone is not followed).
#include "core/display/ScreenSafeArea.h"
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/RectTransform.h"

namespace Voredude::Utilities {

class SafeAreaAnchor : public engine::Behaviour {
public:
    engine::Vector2 AnchorMin() const { return anchorMin; }
    engine::Vector2 AnchorMax() const { return anchorMax; }

protected:
    void Awake() override;
    void Update(float deltaTime) override;

private:
    void Anchor();

    engine::ui::RectTransform* rectTransform = nullptr;
    engine::Rect safeArea{};
    engine::Vector2 anchorMin{};
    engine::Vector2 anchorMax{};
    ScreenOrientation lastOrientation = ScreenOrientation::Portrait;
};

}  // namespace Voredude::Utilities
