#pragma once
// A picture on a canvas: a sprite, or a flat colour when it has none, with optional rounded
// corners. A filled image shows only part of itself (horizontal, vertical or radial fill), as
// fill bars and radial timers do. The colour tints the sprite.
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace engine::ui {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// fillOrigin values per method.
enum class OriginHorizontal { Left = 0, Right = 1 };
enum class OriginVertical { Bottom = 0, Top = 1 };
enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

class Image : public Graphic, public ILayoutElement {
public:
    const SpritePtr& GetSprite() const { return sprite_; }
    void SetSprite(SpritePtr s) {
        if (s != sprite_) MarkLayoutChanged(*this);
        sprite_ = std::move(s);
    }
    // Shown instead of the sprite while set (sprite-swap transitions use it).
    const SpritePtr& OverrideSprite() const { return overrideSprite_; }
    void SetOverrideSprite(SpritePtr s) {
        if (s != overrideSprite_) MarkLayoutChanged(*this);
        overrideSprite_ = std::move(s);
    }
    const SpritePtr& ActiveSprite() const { return overrideSprite_ ? overrideSprite_ : sprite_; }

    ImageType Type() const { return type_; }
    void SetType(ImageType t) { type_ = t; }
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    int FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float v) { fillAmount_ = Clamp01(v); }
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool v) { fillClockwise_ = v; }
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v) { preserveAspect_ = v; }
    // Rounded corners in design pixels (0: square).
    float CornerRadius() const { return cornerRadius_; }
    void SetCornerRadius(float r) { cornerRadius_ = r < 0 ? 0 : r; }

    // Sizes the rectangle to the sprite's own size.
    void SetNativeSize();

    void Draw(UiDrawContext& context) override;
    float PreferredSize(Axis axis) const override;
    void CollectLayoutInputs(LayoutInputs& inputs) const override;

private:
    SpritePtr sprite_, overrideSprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    float fillAmount_ = 1;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
    float cornerRadius_ = 0;
};

}  // namespace engine::ui
