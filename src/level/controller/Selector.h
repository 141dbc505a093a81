#pragma once
// Picks what lies under a screen point: a ray from the main camera through the point into the
// 2D world, limited by distance and layer mask, at most 16 hits in hit order. For each hit the
// object of the asked kind on the hit collider's object is taken, or else the one on the object
// that carries it (its nearest ancestor with one), standing in for an attached physics body.
#include <array>
#include <cstddef>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "level/controller/SelectionFeedback.h"

namespace Voredude::Gameplay {

class Selector : public engine::Behaviour {
public:
    static constexpr size_t kMaxHits = 16;

    // Tap feedback for every selector of the process; off by default.
    static bool EnableFeedback;

    void SetSelectionLayerMask(engine::LayerMask mask) { _selectionLayerMask = mask; }
    void SetRayDistance(float distance) { _rayDistance = distance; }
    void SetFeedback(SelectionFeedback::Settings feedback) { _feedback = feedback; }

    // Appends what it finds to `objects` (not cleared first) and answers whether the list is
    // non-empty afterwards.
    template <typename T>
    bool TrySelectObject(std::vector<T*>& objects, engine::Vector2 screenPosition) {
        auto* camera = engine::Camera::Main();
        if (!camera) {
            engine::Log::Error("No cameras found in scene!");
            return false;
        }
        engine::Vector3 origin = camera->ScreenToWorldPoint({screenPosition.x, screenPosition.y, 0});
        int count = engine::Physics2D::GetRayIntersectionNonAlloc(origin, {0, 0, 1}, _hits, _rayDistance,
                                                                  _selectionLayerMask);
        for (int i = 0; i < count; ++i) {
            auto* collider = _hits[static_cast<size_t>(i)].collider;
            if (!collider) continue;
            engine::GameObject* object = &collider->GetGameObject();
            if (auto* found = object->GetComponent<T>()) {
                objects.push_back(found);
                continue;
            }
            for (auto* carrier = object->Parent(); carrier; carrier = carrier->Parent()) {
                if (auto* found = carrier->GetComponent<T>()) {
                    objects.push_back(found);
                    break;
                }
            }
        }
        if (EnableFeedback) SpawnFeedback(origin, !objects.empty());
        return !objects.empty();
    }

    // A marker at the position, moved 0.1 along the world forward axis.
    SelectionFeedback* SpawnFeedback(engine::Vector3 position, bool didHit);

private:
    engine::LayerMask _selectionLayerMask = engine::kAllLayers;
    float _rayDistance = 100;
    SelectionFeedback::Settings _feedback;
    std::array<engine::RaycastHit2D, kMaxHits> _hits{};
};

}  // namespace Voredude::Gameplay
