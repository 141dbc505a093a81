#pragma once
// The look of the rescued pet: its picture, drawn on the sorting layer the surface it walks on
// gives this view (its override for "RescuePetView" in the navigation file, else the surface's
// own layer, else the pets' layer), hidden while the pet hides, turned to face the way it walks.
#include <string>

#include "core/navigation/Surface.h"
#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class SpriteRenderer;
}

namespace Voredude::Idle::Rescue {
class RescuedPet;
}

namespace Voredude::Idle::Rescue::View {

class RescuePetView : public engine::Behaviour, public Navigation::ICanOverridePath {
public:
    static constexpr float VelocityTolerance = 0.01f;

    // Designer fields, set by the scene's builder.
    RescuedPet* _pet = nullptr;
    engine::SpriteRenderer* _model = nullptr;
    std::string _defaultSortingLayer = "Pets";

    bool FacesRight() const { return _facesRight; }
    // A surface's layer for this view (its override for "RescuePetView", else its own layer).
    std::string GetOverrideLayer(const Navigation::Surface& surface) const override;

protected:
    void Start() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    engine::ScopedConnection _hide, _unhide, _surfaceChanged;
    bool _facesRight = false;
};

}  // namespace Voredude::Idle::Rescue::View
