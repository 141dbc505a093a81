#pragma once
// Scales a subject by a factor while present; its patience meter (a child view) is scaled
// back so it keeps its size on screen.
#include <functional>

#include "core/Entity.h"
#include "core/IHasStatusEffects.h"
#include "core/StatusEffect.h"
#include "engine/scene/GameObject.h"

namespace Voredude::StatusEffects {

class Shrunk : public StatusEffect {
public:
    // Finds the patience meter view among a subject object's children (none when absent).
    // The level views install it; without it only the subject is scaled.
    using MeterLookup = std::function<engine::GameObject*(engine::GameObject& subject)>;
    static void SetMeterLookup(MeterLookup lookup) { MeterLookupSlot() = std::move(lookup); }

    explicit Shrunk(float sizeMultiplier) : _sizeMultiplier(sizeMultiplier) {}

    bool CanApply(IHasStatusEffects* subject) override {
        return dynamic_cast<IHasComponents*>(subject) != nullptr;
    }
    void Apply(IHasStatusEffects* subject) override {
        StatusEffect::Apply(subject);
        auto* components = dynamic_cast<IHasComponents*>(subject);
        if (components == nullptr) return;
        engine::GameObject& object = components->ComponentsOwner();
        _subjectTransform = &object;
        _oldScale = object.LocalScale();
        object.SetLocalScale(_oldScale * _sizeMultiplier);
        engine::GameObject* meter = MeterLookupSlot() ? MeterLookupSlot()(object) : nullptr;
        _meterTransform = meter;
        if (meter != nullptr && _sizeMultiplier != 0) {
            _oldMeterScale = meter->LocalScale();
            meter->SetLocalScale(_oldMeterScale * (1.0f / _sizeMultiplier));
        }
    }
    void Remove() override {
        if (auto* subject = _subjectTransform.Get()) subject->SetLocalScale(_oldScale);
        if (auto* meter = _meterTransform.Get()) meter->SetLocalScale(_oldMeterScale);
        _subjectTransform = {};
        _meterTransform = {};
    }
    float SizeMultiplier() const { return _sizeMultiplier; }

private:
    static MeterLookup& MeterLookupSlot() {
        static MeterLookup lookup;
        return lookup;
    }

    engine::Ref<engine::GameObject> _subjectTransform;
    engine::Ref<engine::GameObject> _meterTransform;
    float _sizeMultiplier;
    engine::Vector3 _oldScale{1, 1, 1};
    engine::Vector3 _oldMeterScale{1, 1, 1};
};

}  // namespace Voredude::StatusEffects
