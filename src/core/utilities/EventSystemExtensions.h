#pragma once
// UI hit tests at a screen point (design pixels, origin bottom-left).
#include <vector>

#include "engine/ui/EventSystem.h"

namespace Voredude::Utilities {

struct EventSystemExtensions {
    // Whether a UI ray cast at the point hits anything.
    static bool IsOverUI(const engine::ui::EventSystem& eventSystem, engine::Vector2 screenPosition) {
        return !eventSystem.RaycastAll(screenPosition).empty();
    }
    // Appends the T of every UI object hit (the object itself, not its parents), in hit order.
    template <typename T>
    static void FindComponentsInUI(const engine::ui::EventSystem& eventSystem, engine::Vector2 screenPosition,
                                   std::vector<T*>& into) {
        for (const auto& hit : eventSystem.RaycastAll(screenPosition)) {
            if (!hit.gameObject) continue;
            if (auto* t = hit.gameObject->GetComponent<T>()) into.push_back(t);
        }
    }
};

}  // namespace Voredude::Utilities
