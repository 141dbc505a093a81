#pragma once
// Headless pointer input for tests and scripted play: press, release and click at design-space
// points, or at the centre of a node found by its path. Everything goes through the UI ray
// cast, so a node covered by something else, or under a canvas group that blocks input, does
// not get the click (the cover does, as a real tap would).
#include <string_view>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace engine::ui {

class PointerInjector {
public:
    static void Press(Vector2 screenPoint, int pointerId = 0);
    static void Release(Vector2 screenPoint, int pointerId = 0);
    static void Click(Vector2 screenPoint, int pointerId = 0);
    static void Drag(Vector2 from, Vector2 to, int steps = 8, int pointerId = 0);

    // The centre of a node's rectangle (screen point).
    static Vector2 CenterOf(const GameObject& node);
    // Whether the top-most hit at the node's centre is the node or one of its children.
    static bool IsReachable(const GameObject& node);
    // Clicks the centre of the node; true when the click landed on it (see IsReachable).
    // False, without a click, when the node is missing or inactive.
    static bool Click(GameObject* node);
};

// Clicks a node by path from the scene's roots ("Canvas/Panel/PlayButton").
bool ClickNode(Scene& scene, std::string_view path);
// Clicks a node by path below `root` ("Panel/PlayButton").
bool ClickNode(GameObject& root, std::string_view path);

}  // namespace engine::ui
