/*
 * Turns a skeleton's pose into visible child objects, one sprite renderer per slot. Initialize
 * builds the skeleton, its animation state and per-slot vectors that share the slot index, so they
 * must stay the same length and order. Each Update advances the state, then Refresh applies it to
 * the skeleton and copies each slot's pose to its renderer. Resolve caches what an attachment name
 * means between frames.
 */
#include "engine/animation/SkeletonAnimation.h"

#include <cmath>
#include <string_view>

#include "engine/render/EmojiSprites.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace engine::animation {

void SkeletonAnimation::Initialize(std::shared_ptr<const SkeletonData> data) {
    data_ = std::move(data);
    skeleton_ = std::make_unique<Skeleton>(data_);
    state_ = std::make_unique<AnimationState>(data_);
    renderers_.clear();
    aspects_.clear();
    resolved_.clear();
    for (auto& slot : data_->slots) aspects_.push_back(slot.aspect);
    resolved_.resize(data_->slots.size());
    // A marker unlike a real attachment name, so the first comparison in Resolve fails and the
    // lookup runs.
    for (auto& r : resolved_) r.attachment = "\x01";  // resolved at the first refresh
    for (auto& slot : data_->slots) {
        auto* go = GameObject::Create(slot.name, &GetGameObject());
        renderers_.push_back(go->AddComponent<SpriteRenderer>());
    }
    SetSorting("Default", 0);
    Refresh();
}

void SkeletonAnimation::SetSorting(const std::string& layer, int order) {
    for (size_t i = 0; i < renderers_.size(); ++i) {
        renderers_[i]->SetSortingLayerName(layer);
        // Slots are stored back first, so a rising order keeps later ones in front: order 10 with
        // three slots gives 10, 11 and 12.
        renderers_[i]->SetSortingOrder(order + static_cast<int>(i));
    }
}

void SkeletonAnimation::SetShapeAspect(const std::string& slot, float aspect) {
    int index = data_ ? data_->FindSlot(slot) : -1;
    if (index >= 0) aspects_[static_cast<size_t>(index)] = aspect;
}

SpriteRenderer* SkeletonAnimation::SlotRenderer(const std::string& slot) const {
    int index = data_ ? data_->FindSlot(slot) : -1;
    return index >= 0 ? renderers_[static_cast<size_t>(index)] : nullptr;
}

void SkeletonAnimation::Update(float deltaTime) {
    if (!state_) return;
    state_->Update(deltaTime);
    Refresh();
}

const SkeletonAnimation::Resolved& SkeletonAnimation::Resolve(size_t slot, const std::string& attachment) {
    Resolved& r = resolved_[slot];
    // A null sprite is cached as well; the name is looked up again only after the slot has shown
    // another one.
    if (r.attachment == attachment) return r;
    r.attachment = attachment;
    r.isShape = attachment.rfind("shape:", 0) == 0;
    r.sprite = nullptr;
    r.aspect = 1;
    if (r.isShape) {
        // Skips the six characters of "shape:"; a shape name not matched here becomes a plain
        // rectangle.
        const std::string_view shape = std::string_view(attachment).substr(6);
        r.shape = shape == "circle"    ? SpriteShape::Circle
                  : shape == "rounded" ? SpriteShape::RoundedRectangle
                                       : SpriteShape::Rectangle;
    } else {
        r.sprite = EmojiSprites::Get(attachment);
        if (r.sprite) {
            const Vector2 px = r.sprite->PixelSize();
            // A 128 by 64 picture gives 2; a picture without height counts as square.
            r.aspect = px.y > 0 ? px.x / px.y : 1;
        }
    }
    return r;
}

void SkeletonAnimation::Refresh() {
    if (!state_) return;
    state_->Apply(*skeleton_);
    auto& slots = skeleton_->Slots();
    for (size_t i = 0; i < slots.size(); ++i) {
        const Slot& s = slots[i];
        SpriteRenderer* r = renderers_[i];
        GameObject& go = r->GetGameObject();
        bool visible = !s.attachment.empty() && s.color.a > 0.001f;
        if (go.ActiveSelf() != visible) go.SetActive(visible);
        // Hidden slots keep their last sprite, size and place until they are shown again.
        if (!visible) continue;
        float height = s.scale.y;
        float width = s.scale.x;
        const Resolved& picture = Resolve(i, s.attachment);
        if (picture.isShape) {
            if (r->GetSprite()) r->SetSprite(nullptr);
            r->SetShape(picture.shape);
            // Scale (2, 2) with aspect 1.5 gives a 3 by 2 shape, and half the shorter side makes
            // the corner radius 1.
            float w = width * aspects_[i];
            r->SetSize({w, height});
            r->SetCornerRadius(std::min(w, height) * 0.5f);
        } else {
            // Set only when it changed: a shared picture's count is touched no more than that.
            if (r->GetSprite() != picture.sprite) r->SetSprite(picture.sprite);
            if (picture.sprite) r->SetSize({width * picture.aspect, height});
        }
        r->SetColor(s.color);
        r->SetFlipX(flipX_);
        // Mirroring negates both x and rotation: a slot at x 0.5 turned 10 degrees goes to -0.5
        // and -10.
        float x = flipX_ ? -s.position.x : s.position.x;
        go.SetLocalPosition({x, s.position.y, 0});
        go.SetRotation(flipX_ ? -s.rotation : s.rotation);
    }
}

}  // namespace engine::animation
