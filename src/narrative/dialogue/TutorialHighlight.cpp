/*
 * Turns a tutorial target into a centre and a size on the screen, and keeps named slots that lead
 * to live targets. A target enters its slot at Start and leaves it at OnDestroy. Screen targets
 * read their rectangle directly, while shop targets build one in world units and project it
 * through the main camera at every call, so the results follow a moving object or camera.
 */
#include "narrative/dialogue/TutorialHighlight.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Voredude::Dialogues {

void TutorialHighlight::Start() {
    if (_highlightReference) _highlightReference->Setup(this);
}

void TutorialHighlight::OnDestroy() {
    if (_highlightReference) _highlightReference->Release(this);
}

engine::ui::RectTransform* ScreenHighlight::Rectangle() const {
    // A rectangle set explicitly is used only while it lives; after that the object's own takes
    // over.
    if (_rectangle && !_rectangle->IsDestroyed()) return _rectangle;
    return GetGameObject().GetComponent<engine::ui::RectTransform>();
}

engine::Vector3 ScreenHighlight::Position() const {
    auto* rect = Rectangle();
    if (!rect) return GetGameObject().Position();
    // The centre, whatever the rectangle's pivot: the frame is placed by its centre.
    auto centre = rect->WorldRect().center();
    return {centre.x, centre.y, rect->Position().z};
}

engine::Vector2 ScreenHighlight::Size() const {
    auto* rect = Rectangle();
    if (!rect) return {};
    auto world = rect->WorldRect();
    return {world.width, world.height};
}

engine::Rect WorldHighlight::WorldRect() const {
    auto position = GetGameObject().Position();
    if (_size.x > 0 && _size.y > 0) {
        // An object at (4, 2) with size {2, 1} and offset {0, 0.5} gives a rectangle from (3, 2)
        // to (5, 3), centred on (4, 2.5).
        return {position.x + _offset.x - _size.x / 2, position.y + _offset.y - _size.y / 2, _size.x, _size.y};
    }
    // Reached when either side is zero or negative; the offset is then ignored. Without a
    // collider, a unit square around the object serves.
    if (auto* collider = GetGameObject().GetComponent<engine::Collider2D>()) return collider->Bounds();
    return {position.x - 0.5f, position.y - 0.5f, 1, 1};
}

engine::Vector3 WorldHighlight::Position() const {
    auto rect = WorldRect();
    auto centre = rect.center();
    auto* camera = engine::Camera::Main();
    if (!camera) return {centre.x, centre.y, 0};
    return camera->WorldToScreenPoint({centre.x, centre.y, GetGameObject().Position().z});
}

// The rectangle's corners projected through the camera: the frame covers the target as it
// shows on the screen, at whatever zoom the level's camera has.
engine::Vector2 WorldHighlight::Size() const {
    auto rect = WorldRect();
    auto* camera = engine::Camera::Main();
    if (!camera) return {rect.width, rect.height};
    auto a = camera->WorldToScreenPoint({rect.xMin(), rect.yMin(), 0});
    auto b = camera->WorldToScreenPoint({rect.xMax(), rect.yMax(), 0});
    // At 100 pixels per unit, a 2 by 1 rectangle gives 200 by 100. The absolute value keeps both
    // sides positive whichever corner projects further.
    return {std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

void HighlightReference::Setup(TutorialHighlight* highlight) {
    if (highlight == nullptr || highlight->IsDestroyed()) {
        engine::Log::Error("Highlight reference is null: " + _name + ".");
        return;
    }
    // Registering the same target again is harmless, and a destroyed one does not block its
    // successor.
    if (auto* registered = _highlight.Get(); registered && registered != highlight) {
        engine::Log::Error("The highlight reference should be set only once: " + _name + ".");
        return;
    }
    _highlight = highlight;
}

void HighlightReference::Release(TutorialHighlight* highlight) {
    if (_highlight == engine::Ref<TutorialHighlight>(highlight)) _highlight = {};
}

}  // namespace Voredude::Dialogues
