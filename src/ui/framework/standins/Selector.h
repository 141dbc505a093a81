#pragma once
// Stand-in for the level's tap selector: what scene objects lie under a screen point, found by
// the colliders of the selection layer seen through a camera.
#include <algorithm>
#include <vector>

#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace Voredude::ViewKitStandIns {

class Selector : public engine::Behaviour {
public:
    // Appends the T components of the objects whose colliders contain the point; true when
    // any were found.
    template <typename T>
    bool TrySelectObject(std::vector<T*>& results, engine::Vector2 screenPosition) const {
        engine::Camera* camera = _camera ? _camera : engine::Camera::Main();
        if (!camera) return false;
        engine::Vector3 world = camera->ScreenToWorldPoint({screenPosition.x, screenPosition.y, 0});
        bool any = false;
        for (auto* collider : engine::Physics2D::OverlapPointAll({world.x, world.y}, _selectionLayer)) {
            std::vector<T*> found;
            collider->GetGameObject().template GetComponents<T>(found);
            for (auto* t : found) {
                if (std::find(results.begin(), results.end(), t) != results.end()) continue;
                results.push_back(t);
                any = true;
            }
        }
        return any;
    }

    // Designer fields.
    engine::Camera* _camera = nullptr;
    engine::LayerMask _selectionLayer = engine::kAllLayers;
};

}  // namespace Voredude::ViewKitStandIns
