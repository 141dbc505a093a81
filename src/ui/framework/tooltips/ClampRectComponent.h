#pragma once
// Keeps a rect (a tooltip's box or arrow) inside a frame while following a target: every frame
// of its loop it is placed at the target's position plus the offset taken at set-up, limited
// to where its own rectangle stays within the frame's.
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine::ui {
class RectTransform;
}

namespace Voredude::UI {

enum class LoopTiming { Update, LateUpdate };

class ClampRectComponent : public engine::Behaviour {
public:
    void Setup();
    void SetTargetTransform(engine::ui::RectTransform* target);
    void SetClampTransform(engine::ui::RectTransform* frame);
    // Starts correcting every frame; a loop already running goes on as the one loop.
    void StartClampingAsync();
    void StopClamping();
    bool IsClamping() const { return clamping_; }

    // The clamp of `rect` inside `frame` towards the world point (x, y).
    static engine::Vector3 Clamp(const engine::ui::RectTransform& rect,
                                 const engine::ui::RectTransform& frame, engine::Vector2 point);

    // Designer fields.
    LoopTiming _loopTiming = LoopTiming::LateUpdate;
    engine::ui::RectTransform* _clampTransform = nullptr;
    engine::ui::RectTransform* _targetTransform = nullptr;
    bool _clampOnStart = false;

protected:
    void Start() override;
    void Update(float) override {
        if (_loopTiming == LoopTiming::Update) Correct();
    }
    void LateUpdate(float) override {
        if (_loopTiming == LoopTiming::LateUpdate) Correct();
    }

private:
    void Correct();
    engine::ui::RectTransform* _rectTransform = nullptr;
    engine::Vector3 _relativePosition;
    bool _initialized = false;
    bool clamping_ = false;
    engine::Ref<engine::ui::RectTransform> target_, frame_;
};

}  // namespace Voredude::UI
