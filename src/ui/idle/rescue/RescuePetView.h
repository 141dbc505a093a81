#pragma once
// The look of the rescued pet: its picture, drawn on the sorting layer of the surface it walks
// on (the shop's own layer when the surface names none), hidden while the pet hides, turned to
// face the way it walks.
#include <string>

#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class SpriteRenderer;
}

namespace Voredude::Idle::Rescue {
class RescuedPet;
}

namespace Voredude::Idle::Rescue::View {

class RescuePetView : public engine::Behaviour {
public:
    static constexpr float VelocityTolerance = 0.01f;

    // Designer fields, set by the scene's builder.
    RescuedPet* _pet = nullptr;
    engine::SpriteRenderer* _model = nullptr;
    std::string _defaultSortingLayer = "Pets";

    bool FacesRight() const { return _facesRight; }

protected:
    void Start() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    engine::ScopedConnection _hide, _unhide, _surfaceChanged;
    bool _facesRight = false;
};

}  // namespace Voredude::Idle::Rescue::View
