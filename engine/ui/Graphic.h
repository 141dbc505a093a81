#pragma once
// Base of everything a canvas draws (Image, Text). A graphic has a colour, takes pointer hits
// inside its rectangle while `raycastTarget` is on, and carries two multipliers the controls
// use: a tint (Selectable colour transitions, faded over a duration) and an alpha of its own
// (Toggle check marks).
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class IRenderer;
}

namespace engine::ui {

class Canvas;
class RectTransform;

struct UiDrawContext {
    IRenderer& renderer;
    float alpha = 1;  // the canvas groups' alpha
};

class Graphic : public Behaviour {
public:
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }

    // Fades the tint to a colour (at once for a duration of 0). Without useAlpha the tint's
    // alpha stays.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    Color TintColor() const { return tint_; }
    Color TargetTintColor() const { return colorFade_.active ? colorFade_.to : tint_; }
    float RendererAlpha() const { return rendererAlpha_; }

    RectTransform* GetRectTransform() const;
    Canvas* GetCanvas() const;

    // Colour × tint, with the alpha also × own alpha × the groups' alpha.
    Color DrawColor(float groupAlpha) const;
    // Whether a screen point hits the graphic; inside its rectangle by default.
    virtual bool IsRaycastLocationValid(Vector2 screenPoint) const;
    virtual void Draw(UiDrawContext& context) = 0;

    // Render coordinates of the rectangle (top-left, top-right, bottom-right, bottom-left), turned
    // by the objects' rotation about the pivot.
    void RenderCorners(Vector2 out[4]) const;
    // Unturned rectangle in render coordinates.
    Rect RenderRect() const;
    float WorldRotation() const;

    Graphic() { SetUpdateResting(true); }

protected:
    // Steps the fades; rests while none runs (final: a class with an Update of its own would
    // rest with it).
    void Update(float deltaTime) final;

private:
    struct Fade {
        Color from, to;
        float elapsed = 0, duration = 0;
        bool ignoreTimeScale = true, active = false;
    };
    Color color_ = Color::White();
    bool raycastTarget_ = true;
    Color tint_ = Color::White();
    float rendererAlpha_ = 1;
    Fade colorFade_;
    Fade alphaFade_;
    mutable RectTransform* rect_ = nullptr;  // components stay with their object until destroyed
};

}  // namespace engine::ui
