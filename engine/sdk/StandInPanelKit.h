#pragma once
// The few building blocks the stand-in panels (the ad, the store's purchase question) are made
// of: a rectangle anchored at one point of its parent, and a centred label that takes no taps.
#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace engine::sdk::StandInPanelKit {

// A rectangle of `size`, centred on `anchor` of its parent and moved by `offset`.
ui::RectTransform* Place(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size,
                         Vector2 offset);

// A centred label on `rect`; taps pass through it to whatever lies below.
ui::Text* Label(ui::RectTransform* rect, const std::string& text, float size, Color color, bool bold);

}  // namespace engine::sdk::StandInPanelKit
