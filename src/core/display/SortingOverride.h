#pragma once
// The override parts: each sits on the scene object that carries its target, remembers the
// target's layer and order at its first use, sets them on an override and puts the remembered
// values back on a reset.
#include <string>

#include "core/display/IOverrideSorting.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Canvas.h"

namespace Voredude::Utilities::Sorting {

template <typename Target>
class SortingOverride : public engine::Behaviour, public IOverrideSorting {
public:
    void SetSortingOverride(const std::string& layer, int order) override {
        if (!EnsureTarget()) return;
        target_->SetSortingLayerName(layer);
        target_->SetSortingOrder(order);
    }
    void ResetSortingOverride() override {
        if (!EnsureTarget()) return;
        target_->SetSortingLayerName(defaultLayer);
        target_->SetSortingOrder(defaultOrder);
    }

    std::string defaultLayer;
    int defaultOrder = 0;

private:
    bool EnsureTarget() {
        if (target_) return true;
        target_ = GetComponent<Target>();
        if (!target_) {
            engine::Log::Error(engine::ShortTypeName(typeid(*this)) + " needs a " +
                               engine::ShortTypeName(typeid(Target)) + " on its object");
            return false;
        }
        defaultLayer = target_->SortingLayerName();
        defaultOrder = target_->SortingOrder();
        return true;
    }

    Target* target_ = nullptr;
};

class SpriteRendererSortingOverride : public SortingOverride<engine::SpriteRenderer> {};
class CanvasSortingOverride : public SortingOverride<engine::ui::Canvas> {};
class SortingGroupOverride : public SortingOverride<engine::SortingGroup> {};

}  // namespace Voredude::Utilities::Sorting
