#pragma once
// A skeleton on a scene object: it owns the skeleton and its animation state, advances the
// state every frame and shows each slot as a child object with a SpriteRenderer. An attachment
// name is an emoji picture name (EmojiSprites), or a flat shape in the slot's colour:
// "shape:circle", "shape:rounded" or "shape:rect", `scale` tall (the slot's
// SetShapeAspect says how much wider than tall). An empty attachment hides the slot.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Skeleton.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Behaviour.h"

namespace engine::animation {

class SkeletonAnimation : public Behaviour {
public:
    // Builds the skeleton, the state and the slot objects; call once before the first frame.
    void Initialize(std::shared_ptr<const SkeletonData> data);
    bool IsInitialized() const { return skeleton_ != nullptr; }

    Skeleton& GetSkeleton() { return *skeleton_; }
    AnimationState& GetAnimationState() { return *state_; }
    const SkeletonData& Data() const { return *data_; }

    // Turns the whole figure to face left (mirrored) or right.
    void SetFlipX(bool flip) { flipX_ = flip; }
    bool FlipX() const { return flipX_; }
    // Sorting of the slot renderers: the slots take consecutive orders from `order`.
    void SetSorting(const std::string& layer, int order);
    // Width over height of the flat shape attachments of a slot (1 by default).
    void SetShapeAspect(const std::string& slot, float aspect);

    // Poses the slot objects from the current state now (also done every frame).
    void Refresh();

    // The renderer showing a slot (null for an unknown slot).
    SpriteRenderer* SlotRenderer(const std::string& slot) const;

protected:
    void Update(float deltaTime) override;

private:
    std::shared_ptr<const SkeletonData> data_;
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    std::vector<SpriteRenderer*> renderers_;
    std::vector<float> aspects_;
    // What each slot's attachment name was last resolved to, so that a frame looks a name up
    // only when it changed.
    struct Resolved {
        std::string attachment;
        bool isShape = false;
        SpriteShape shape = SpriteShape::Rectangle;
        SpritePtr sprite;
        float aspect = 1;  // of the sprite's picture
    };
    std::vector<Resolved> resolved_;
    const Resolved& Resolve(size_t slot, const std::string& attachment);
    bool flipX_ = false;
};

}  // namespace engine::animation
