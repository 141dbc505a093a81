/*
 * Points the camera at the shop front if a camera service exists, then reports the event finished
 * one frame later, whether or not a camera was found.
 */
#include "idle/TransitionToStoreFrontEvent.h"

#include "core/GameServices.h"
#include "core/camera/ICameraService.h"
#include "engine/core/Task.h"

namespace Voredude::Idle {

void TransitionToStoreFrontEvent::Execute() {
    if (auto* camera = ServiceLocator::GameServices::GetService<Cameras::ICameraService>())
        camera->FocusOnPetShopFront();
    RunGuarded([](TransitionToStoreFrontEvent* self) -> engine::Task<> {
        co_await engine::NextFrame();
        self->Finish();
    }(this));
}

}  // namespace Voredude::Idle
