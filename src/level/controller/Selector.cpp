/*
 * Builds the tap marker as a new scene object, adding the renderer first because the feedback
 * component takes it in its constructor.
 */
#include "level/controller/Selector.h"

#include "engine/render/SpriteRenderer.h"

namespace Voredude::Gameplay {

bool Selector::EnableFeedback = false;

SelectionFeedback* Selector::SpawnFeedback(engine::Vector3 position, bool didHit) {
    // The marker joins the selector's own scene when there is one.
    auto* marker = GetGameObject().GetScene()
                       ? engine::GameObject::Create("SelectionFeedback", *GetGameObject().GetScene())
                       : engine::GameObject::Create("SelectionFeedback");
    marker->SetPosition({position.x, position.y, position.z + 0.1f});
    auto* renderer = marker->AddComponent<engine::SpriteRenderer>();
    auto* feedback = marker->AddComponent<SelectionFeedback>(_feedback, renderer);
    feedback->Setup(didHit);
    return feedback;
}

}  // namespace Voredude::Gameplay
