/*
 * Adds flight to the base guest view by tweening the model's local height while the guest itself
 * moves along the ground. A started path begins the take-off and arms a watch; Update then starts
 * the landing when the time left is short enough, or when the path is gone.
 */
#include "ui/idle/hotel/HotelBirdView.h"

#include "core/Stat.h"
#include "core/navigation/ICanMove.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenExtensions.h"
#include "idle/hotel/pets/HotelPet.h"

namespace Voredude::Idle::Hotel::View {

void HotelBirdView::Start() {
    // The base start creates the model, which HandlePathStarted needs.
    HotelPetView::Start();
    _movement = _pet ? _pet->Movement() : nullptr;
    if (_movement == nullptr) return;
    _pathStarted = _movement->OnPathStarted().Connect([this] { HandlePathStarted(); });
    _pathFinished = _movement->OnPathFinished().Connect([this] { HandlePathFinished(); });
    // A path already under way will not signal its start again, so take off here.
    if (_movement->HasPath()) HandlePathStarted();
}

float HotelBirdView::Height() const {
    return Model() ? Model()->LocalPosition().y : 0.0f;
}

float HotelBirdView::Multiplier() const {
    const float multiplier = _movement ? _movement->Speed().Multiplier() : 1.0f;
    // Durations are divided by this, so it must stay above zero. A multiplier of 2 turns a 0.35
    // second take-off into 0.175.
    return multiplier > 0 ? multiplier : 1.0f;
}

void HotelBirdView::HandlePathStarted() {
    if (Model() == nullptr) return;
    _landingTween.Kill();
    _takeOffTween.Kill();
    _takeOffTween = engine::tween::MoveLocalY(Model(), _flyHeight, _takeOffDuration / Multiplier());
    _watchingLanding = true;
}

void HotelBirdView::HandlePathFinished() {
    _takeOffTween.Kill();
    _watchingLanding = false;
    Land();
}

void HotelBirdView::Land() {
    _takeOffTween.Kill();
    // Update calls this every frame while there is no path, so a landing in progress must not be
    // restarted.
    if (Model() == nullptr || Height() <= 0 || _landingTween.IsActive()) return;
    _landingTween = engine::tween::MoveLocalY(Model(), 0.0f, _landingDuration / Multiplier());
}

void HotelBirdView::Update(float deltaTime) {
    HotelPetView::Update(deltaTime);
    if (_movement == nullptr) return;
    if (_watchingLanding) {
        float timeLeft = 0;
        if (!_movement->HasPath() || !_movement->TryGetTimeToReachDestination(timeLeft)) {
            _watchingLanding = false;
            Land();
        } else if (timeLeft <= _landingDuration / Multiplier()) {
            // With the watch off and the path still present, later updates leave the landing
            // alone.
            _watchingLanding = false;
            Land();
        }
    } else if (!_movement->HasPath()) {
        // Stopped without arriving (picked up, or called elsewhere and then stopped).
        Land();
    }
}

void HotelBirdView::OnDestroy() {
    _takeOffTween.Kill();
    _landingTween.Kill();
    _pathStarted.Disconnect();
    _pathFinished.Disconnect();
}

}  // namespace Voredude::Idle::Hotel::View
