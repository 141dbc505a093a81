/*
 * Keeps one animation track in step with what a carrier holds. Setup subscribes to the carrier's
 * changes, and each change either sets the carrying animation or mixes the track out to empty.
 */
#include "ui/framework/characters/CarrierArmsAnimator.h"

#include "engine/animation/SkeletonAnimation.h"

namespace Voredude::Gameplay::Animations {

void CarrierArmsAnimator::Setup(engine::animation::SkeletonAnimation* skeleton,
                                ViewKit::IObjectCarrier* carrier, Data data) {
    // Ends the former subscription first, so a repeated Setup never reacts to the old carrier.
    Dispose();
    _skeleton = skeleton;
    _carrier = carrier;
    _data = std::move(data);
    if (!_carrier) return;
    subscription_ = _carrier->OnCarriedObjectChanged().Connect(
        [this](ViewKit::ICarriableObject* previous, ViewKit::ICarriableObject* current) {
            HandleCarriedObjectChanged(previous, current);
        });
    // The subscription only tells of later changes, so an object already in hand is applied here.
    HandleCarriedObjectChanged(nullptr, _carrier->Object());
}

void CarrierArmsAnimator::Dispose() {
    subscription_.Disconnect();
    _skeleton = nullptr;
    _carrier = nullptr;
}

void CarrierArmsAnimator::HandleCarriedObjectChanged(ViewKit::ICarriableObject* /*previous*/,
                                                     ViewKit::ICarriableObject* current) {
    if (!_skeleton || !_skeleton->IsInitialized()) return;
    auto& state = _skeleton->GetAnimationState();
    // The cast gives null for empty hands and for objects without a breed; neither counts as a
    // large pet.
    auto* withBreed = dynamic_cast<ViewKit::IHasBreed*>(current);
    bool largePet = withBreed && withBreed->Breed() && withBreed->Breed()->IsLarge();
    if (current == nullptr || largePet) {
        auto* entry = state.GetCurrent(_data.TrackIndex);
        // A track that is already empty or unused is left alone, so the release mix does not start
        // over.
        if (entry && !entry->IsEmptyAnimation())
            state.SetEmptyAnimation(_data.TrackIndex, _data.ReleaseMixDuration);
        return;
    }
    auto* entry = state.GetCurrent(_data.TrackIndex);
    if (entry == nullptr || entry->AnimationName() != _data.CarryingAnimationName)
        state.SetAnimation(_data.TrackIndex, _data.CarryingAnimationName, false);
}

}  // namespace Voredude::Gameplay::Animations
