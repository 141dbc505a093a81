#pragma once
// A character's view object built from its kind's data (data/characters/<kind>.json): an
// Animator running the kind's controller and a SkeletonAnimation showing the kind's skeleton
// with the chosen skins combined in order. The animator's behaviours find the skeleton on the
// same object.
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/SkeletonAnimation.h"

namespace engine {
class GameObject;
}

namespace Voredude::Gameplay::View {

struct CharacterRig {
    engine::GameObject* Root = nullptr;
    engine::animation::Animator* Animator = nullptr;
    engine::animation::SkeletonAnimation* Skeleton = nullptr;

    // Null members (and an error naming the kind) when the kind's data is missing or broken.
    // Unknown skin names are logged and skipped.
    static CharacterRig Create(const std::string& kind, const std::vector<std::string>& skins,
                               engine::GameObject* parent = nullptr, const std::string& name = {});
};

// Plays one skeleton animation while its animator state is current:
// {"type": "PlaySkeletonAnimation", "animation": "work", "loop": true, "track": 0}.
class PlaySkeletonAnimation : public engine::animation::StateMachineBehaviour {
public:
    std::string Animation;
    bool Loop = true;
    int Track = 0;
    void OnStateEnter(engine::animation::Animator& animator) override;
};

}  // namespace Voredude::Gameplay::View
