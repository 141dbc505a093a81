/*
 * Keeps the pet's picture in step with the pet through signals and a per-frame check. Start
 * connects to hiding, unhiding and surface changes; Update turns the picture from the current
 * velocity. The pet must be set before Start runs, as nothing is connected without it.
 */
#include "ui/idle/rescue/RescuePetView.h"

#include <cmath>

#include "core/navigation/ICanMove.h"
#include "core/navigation/Surface.h"
#include "core/navigation/SurfaceKinds.h"
#include "core/utilities/MathExtensions.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "idle/rescue/RescuedPet.h"

namespace Voredude::Idle::Rescue::View {

REGISTER_PATH_OVERRIDE_ENTITY(RescuePetView);

std::string RescuePetView::GetOverrideLayer(const Navigation::Surface& surface) const {
    return surface.GetOverrideSortingLayer(*this);
}

void RescuePetView::Start() {
    if (!_pet) return;
    // The handlers test the model when the signal fires, so it may be missing at this point.
    _hide = _pet->OnPetHide.Connect([this] {
        if (_model) _model->GetGameObject().SetActive(false);
    });
    _unhide = _pet->OnPetUnhide.Connect([this] {
        if (_model) _model->GetGameObject().SetActive(true);
    });
    if (auto* movement = _pet->Movement())
        _surfaceChanged =
            movement->OnSurfaceChanged().Connect([this](Navigation::Surface*, Navigation::Surface* now) {
                if (!_model) return;
                const std::string layer = now ? GetOverrideLayer(*now) : std::string();
                // Leaving a surface, or a surface that names no layer, brings back the default
                // layer.
                _model->SetSortingLayerName(layer.empty() ? _defaultSortingLayer : layer);
            });
}

void RescuePetView::Update(float) {
    auto* movement = _pet ? _pet->Movement() : nullptr;
    if (!movement || !movement->HasPath()) return;
    const auto velocity = movement->Velocity();
    // Near standstill the last facing is kept, so tiny velocities don't make the picture flicker.
    if (Utilities::VectorExtensions::IsAlmostZero(velocity, VelocityTolerance)) return;
    const bool right = velocity.x > 0;
    if (right == _facesRight) return;
    _facesRight = right;
    // The pictures look to the left: walking right mirrors them.
    auto scale = GetGameObject().LocalScale();
    // Taking the magnitude first keeps the size: 1.5 becomes -1.5 to the right and 1.5 again to
    // the left.
    scale.x = std::fabs(scale.x) * (right ? -1.0f : 1.0f);
    GetGameObject().SetLocalScale(scale);
}

void RescuePetView::OnDestroy() {
    _hide.Disconnect();
    _unhide.Disconnect();
    _surfaceChanged.Disconnect();
}

}  // namespace Voredude::Idle::Rescue::View
