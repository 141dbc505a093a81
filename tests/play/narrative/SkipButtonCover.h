// What the dialogue's skip button hides of a screen under it: the buttons and the texts (labels,
// counters) of that screen whose rectangles meet the button's rectangle.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace skip_cover {

inline engine::Rect WorldRect(const engine::GameObject& object) {
    auto* rect = object.GetComponent<engine::ui::RectTransform>();
    return rect ? rect->WorldRect() : engine::Rect{};
}

inline bool Meet(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// The names of the shown buttons and non-empty texts under `screen` that `skip` covers.
inline std::vector<std::string> Covered(const engine::GameObject& skip, const engine::GameObject& screen) {
    const engine::Rect button = WorldRect(skip);
    std::vector<std::string> covered;
    std::vector<engine::ui::Button*> buttons;
    screen.GetComponentsInChildren(buttons);
    for (auto* b : buttons) {
        const engine::Rect r = WorldRect(b->GetGameObject());
        // A shade that closes the screen on a tap fills it and is no control of its own.
        if (r.width >= 1000 && r.height >= 1500) continue;
        if (Meet(button, r)) covered.push_back(b->GetGameObject().Name());
    }
    std::vector<engine::ui::Text*> texts;
    screen.GetComponentsInChildren(texts);
    for (auto* t : texts)
        if (!t->GetText().empty() && Meet(button, WorldRect(t->GetGameObject())))
            covered.push_back(t->GetGameObject().Name() + " \"" + t->GetText() + "\"");
    return covered;
}

inline std::string Join(const std::vector<std::string>& names) {
    std::string all;
    for (const auto& name : names) all += (all.empty() ? "" : ", ") + name;
    return all;
}

}  // namespace skip_cover
