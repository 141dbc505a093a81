/*
 * Passes scripted pointer input to the current EventSystem and keeps no state of its own. A click
 * on a node runs from path to object, then to its centre, then to a reachability test, and ends as
 * an ordinary click at that point.
 */
#include "engine/ui/PointerInjector.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void PointerInjector::Press(Vector2 p, int id) {
    EventSystem::Current().Press(p, id);
}
void PointerInjector::Release(Vector2 p, int id) {
    EventSystem::Current().Release(p, id);
}
void PointerInjector::Click(Vector2 p, int id) {
    EventSystem::Current().Click(p, id);
}
void PointerInjector::Drag(Vector2 from, Vector2 to, int steps, int id) {
    EventSystem::Current().Drag(from, to, steps, id);
}

// Canvases are updated first, since the centre could otherwise come from an outdated layout. An
// object without a rectangle gives its position.
Vector2 PointerInjector::CenterOf(const GameObject& node) {
    Canvas::ForceUpdateCanvases();
    auto* rt = RectTransform::Of(&node);
    if (!rt) {
        Vector3 p = node.Position();
        return {p.x, p.y};
    }
    return rt->WorldRect().center();
}

bool PointerInjector::IsReachable(const GameObject& node) {
    auto hits = EventSystem::Current().RaycastAll(CenterOf(node));
    if (hits.empty()) return false;
    // Climbs from the top hit, so hitting a label inside a button counts for the button.
    for (GameObject* o = hits.front().gameObject; o; o = o->Parent()) {
        if (o == &node) return true;
    }
    return false;
}

bool PointerInjector::Click(GameObject* node) {
    if (!node || node->IsDestroyed() || !node->ActiveInHierarchy()) return false;
    Vector2 at = CenterOf(*node);
    // Tested before the click, because a handler may move or destroy the node.
    bool reachable = IsReachable(*node);
    Click(at);
    return reachable;
}

bool ClickNode(Scene& scene, std::string_view path) {
    GameObject* node = scene.Find(path);
    if (!node)
        Log::Warning("[PointerInjector] No node '" + std::string(path) + "' in scene '" + scene.Name() + "'");
    // A null node is passed on and yields false.
    return PointerInjector::Click(node);
}

bool ClickNode(GameObject& root, std::string_view path) {
    GameObject* node = root.Find(path);
    if (!node)
        Log::Warning("[PointerInjector] No node '" + std::string(path) + "' below '" + root.Name() + "'");
    return PointerInjector::Click(node);
}

}  // namespace engine::ui
