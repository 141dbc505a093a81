/*
 * Toggles a set of objects when three presses land in the screen's corners within a time window.
 * Each Update polls touch and mouse for a new press and passes it to Press, which does the
 * counting. Presses outside the corners neither count nor reset the count.
 */
#include "qatools/widgets/TripleTouchDisable.h"

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"

namespace QAToolsPanel {

void TripleTouchDisable::ResetCount() {
    firstTouchTimeStamp = 0;
    touchCount = 0;
}

// Both axes must be near an edge, so the middle of a side does not count. A tolerance of 0.1 on a
// width of 1000 would accept x up to 100 or from 900.
bool TripleTouchDisable::IsInCorner(engine::Vector2 p, engine::Vector2 size) const {
    const bool xEdge = p.x <= cornerTolerance * size.x || p.x >= (1 - cornerTolerance) * size.x;
    const bool yEdge = p.y <= cornerTolerance * size.y || p.y >= (1 - cornerTolerance) * size.y;
    return xEdge && yEdge;
}

bool TripleTouchDisable::Press(engine::Vector2 position, engine::Vector2 screenSize, double time) {
    if (!IsInCorner(position, screenSize)) return false;
    const float t = static_cast<float>(time);
    // The window runs from the first press of a series, not the latest; a late press starts a new
    // series as its first.
    if (t - firstTouchTimeStamp > timeWindow) {
        firstTouchTimeStamp = t;
        touchCount = 1;
        return false;
    }
    if (++touchCount < 3) return false;
    ResetCount();
    for (auto& object : objectsToToggle)
        if (auto* o = object.Get()) o->SetActive(!o->ActiveSelf());
    return true;
}

// Both previous states are updated before either return, so a held touch or button is reported
// once. When both begin together, the touch wins.
std::optional<engine::Vector2> TripleTouchDisable::NewPress() {
    auto* input = engine::input::InputSystem::Current();
    if (!input) return std::nullopt;
    const auto& touch = input->GetTouchscreen().touches[0];
    const bool touchBegan = touch.active && !touchWasActive_;
    touchWasActive_ = touch.active;
    const bool mouseDown = input->GetMouse().leftButton > 0.5f;
    const bool mouseWentDown = mouseDown && !mouseWasDown_;
    mouseWasDown_ = mouseDown;
    if (touchBegan) return touch.position;
    if (mouseWentDown) return input->GetMouse().position;
    return std::nullopt;
}

void TripleTouchDisable::Update(float) {
    if (auto press = NewPress()) Press(*press, engine::DesignSize(), engine::Time::GameTime());
}

}  // namespace QAToolsPanel
