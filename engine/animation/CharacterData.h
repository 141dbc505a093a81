#pragma once
// A character kind's designer data: its animator controller and its skeleton, one file per
// kind, data/characters/<kind>.json = {"animator": {...}, "skeleton": {...}} (the formats of
// AnimatorControllerData::FromJson and SkeletonData::FromJson). Loaded once per run and shared
// by every character of the kind.
#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/Skeleton.h"

namespace engine::animation {

struct CharacterData {
    std::shared_ptr<const AnimatorControllerData> animator;
    std::shared_ptr<const SkeletonData> skeleton;

    // From the streaming assets' characters/<kind>.json. A kind that is not a plain name, a
    // missing file or bad content logs an error naming the kind and what was wrong, and gives
    // null.
    static std::shared_ptr<const CharacterData> Load(const std::string& kind);
    // From a JSON text; throws std::runtime_error naming what is wrong.
    static CharacterData FromJson(const std::string& jsonText);
};

}  // namespace engine::animation
