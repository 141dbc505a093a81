/*
 * Holds the colour, fade and geometry code shared by canvas graphics. A cross-fade records its
 * start and end and wakes Update, which steps it and goes back to rest once both fades are done;
 * DrawColor multiplies the results into the graphic's own colour. The geometry part turns the y-up
 * world rectangle into y-down render coordinates.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform* Graphic::GetRectTransform() const {
    return RectTransform::Of(GetGameObject(), rect_);
}

Canvas* Graphic::GetCanvas() const {
    for (GameObject* o = &GetGameObject(); o; o = o->Parent()) {
        // A disabled canvas is passed over in favour of one further up.
        if (auto* c = o->GetComponent<Canvas>(); c && c->Enabled()) return c;
    }
    return nullptr;
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
    // Takes the alpha a running fade is heading for, so interrupting it does not freeze a half-way
    // value.
    if (!useAlpha) target.a = TargetTintColor().a;
    if (duration <= 0) {
        tint_ = target;
        colorFade_.active = false;
        return;
    }
    // Starts from the tint as it is now, so replacing a running fade causes no jump.
    colorFade_ = {tint_, target, 0, duration, ignoreTimeScale, true};
    SetUpdateResting(false);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    if (duration <= 0) {
        rendererAlpha_ = alpha;
        alphaFade_.active = false;
        return;
    }
    // Alpha fades share the Fade type and use just the alpha of its colours.
    alphaFade_ = {Color(0, 0, 0, rendererAlpha_), Color(0, 0, 0, alpha), 0, duration, ignoreTimeScale, true};
    SetUpdateResting(false);
}

void Graphic::Update(float) {
    auto step = [](Fade& f) {
        float dt = f.ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
        f.elapsed += dt;
        float t = f.duration > 0 ? Clamp01(f.elapsed / f.duration) : 1.0f;
        if (t >= 1) f.active = false;
        return t;
    };
    // On the last step the progress is clamped to 1, so the tint lands exactly on its target as
    // the fade switches off.
    if (colorFade_.active) tint_ = Color::Lerp(colorFade_.from, colorFade_.to, step(colorFade_));
    if (alphaFade_.active) rendererAlpha_ = Lerp(alphaFade_.from.a, alphaFade_.to.a, step(alphaFade_));
    if (!colorFade_.active && !alphaFade_.active) SetUpdateResting(true);
}

Color Graphic::DrawColor(float groupAlpha) const {
    return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b,
            color_.a * tint_.a * rendererAlpha_ * groupAlpha};
}

bool Graphic::IsRaycastLocationValid(Vector2 p) const {
    RectTransform* rt = GetRectTransform();
    return rt && rt->ContainsScreenPoint(p);
}

float Graphic::WorldRotation() const {
    float r = 0;
    for (const GameObject* o = &GetGameObject(); o; o = o->Parent()) r += o->Rotation();
    return r;
}

Rect Graphic::RenderRect() const {
    RectTransform* rt = GetRectTransform();
    if (!rt) return {};
    Rect w = rt->WorldRect();
    // The top edge in y-up space becomes y here: with a design height of 1000, a rectangle at y
    // 100 and 50 high starts at 1000 - 150 = 850.
    return {w.x, static_cast<float>(kDesignHeight) - w.yMax(), w.width, w.height};
}

void Graphic::RenderCorners(Vector2 out[4]) const {
    Rect r = RenderRect();
    out[0] = {r.x, r.y};
    out[1] = {r.xMax(), r.y};
    out[2] = {r.xMax(), r.yMax()};
    out[3] = {r.x, r.yMax()};
    float angle = WorldRotation();
    if (angle == 0) return;
    RectTransform* rt = GetRectTransform();
    Vector3 pivotWorld = rt->Position();
    // The corners are already in render coordinates, so the pivot must be converted before they
    // are turned about it.
    Vector2 pivot = ScreenToRender({pivotWorld.x, pivotWorld.y});
    // Counter-clockwise on screen (y up) is clockwise in render coordinates (y down).
    float rad = -angle * 3.14159265358979f / 180.0f, c = std::cos(rad), s = std::sin(rad);
    for (int i = 0; i < 4; ++i) {
        Vector2 d = out[i] - pivot;
        out[i] = pivot + Vector2{d.x * c - d.y * s, d.x * s + d.y * c};
    }
}

}  // namespace engine::ui
