#pragma once
// Three presses in the screen's corners within a short time show or hide the objects it
// holds (the tester panel among them). Presses in different corners add up. The window of
// time follows the game's clock, as the game's own timers do.
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine {
class GameObject;
}

namespace QAToolsPanel {

class TripleTouchDisable : public engine::Behaviour {
public:
    float cornerTolerance = 0.1f;
    float timeWindow = 0.5f;
    std::vector<engine::Ref<engine::GameObject>> objectsToToggle;

    void Update(float deltaTime) override;
    void ResetCount();

    // One press at game time `time` (screen pixels); true when it was the third of a series
    // and the objects were flipped.
    bool Press(engine::Vector2 position, engine::Vector2 screenSize, double time);
    bool IsInCorner(engine::Vector2 position, engine::Vector2 screenSize) const;
    int TouchCount() const { return touchCount; }

private:
    // This frame's new press: the first touch when it began this frame, else the mouse button
    // when it went down this frame.
    std::optional<engine::Vector2> NewPress();

    float firstTouchTimeStamp = 0;
    int touchCount = 0;
    bool mouseWasDown_ = false;
    bool touchWasActive_ = false;
};

}  // namespace QAToolsPanel
