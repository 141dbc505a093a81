/*
 * Assembles a character object from its kind's data and lets animator states start skeleton
 * animations. Create adds the skeleton first and the animator second, and PlaySkeletonAnimation
 * later reaches that skeleton through the animator.
 */
#include "ui/framework/characters/CharacterRig.h"

#include "engine/animation/CharacterData.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "ui/framework/characters/ReplicatedAnimationState.h"

namespace Voredude::Gameplay::View {

CharacterRig CharacterRig::Create(const std::string& kind, const std::vector<std::string>& skins,
                                  engine::GameObject* parent, const std::string& name) {
    // Comes before the load, so the kit's behaviours are already registered when the kind's data
    // is read.
    RegisterCharacterKitBehaviours();
    CharacterRig rig;
    auto data = engine::animation::CharacterData::Load(kind);
    // Leaves before any scene object is made, so a failed load leaves nothing behind in the scene.
    if (!data) return rig;
    rig.Root = engine::GameObject::Create(name.empty() ? kind : name, parent);
    rig.Skeleton = rig.Root->AddComponent<engine::animation::SkeletonAnimation>();
    rig.Skeleton->Initialize(data->skeleton);
    engine::animation::Skin combined("combined");
    for (auto& skinName : skins) {
        if (auto* skin = data->skeleton->FindSkin(skinName))
            combined.AddSkin(*skin);
        else
            engine::Log::Error("[CharacterRig] Character kind '" + kind + "' has no skin '" + skinName + "'");
    }
    rig.Skeleton->GetSkeleton().SetSkin(combined);
    rig.Skeleton->Refresh();
    rig.Animator = rig.Root->AddComponent<engine::animation::Animator>();
    // Set last: a state entered under this controller may look for the skeleton, which by now has
    // its data and skin.
    rig.Animator->SetController(data->animator);
    return rig;
}

void PlaySkeletonAnimation::OnStateEnter(engine::animation::Animator& animator) {
    auto* skeleton = animator.GetComponent<engine::animation::SkeletonAnimation>();
    if (!skeleton || !skeleton->IsInitialized() || Animation.empty()) return;
    skeleton->GetAnimationState().SetAnimation(Track, Animation, Loop);
}

}  // namespace Voredude::Gameplay::View
