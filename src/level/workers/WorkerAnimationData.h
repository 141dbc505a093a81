#pragma once
// Animation lengths of a kind of worker. The simulation reads them as the lengths of the timed
// states, so they are designer data that the worker data file carries.
#include <optional>
#include <string>

namespace Voredude::Gameplay::Workers {

// A courier bending down to take something: the object reaches the hands at PickUpTime, the
// bend ends after Duration, and a height difference above MinRequiredOffsetToTrigger is no bend.
struct PickUpData {
    std::string AnimationName = "pick_up";
    float Duration = 0.6f;
    float PickUpTime = 0.3f;
    float MinRequiredOffsetToTrigger = 0.2f;
};

struct WorkerAnimationData {
    float ConfusionDuration = 1.f;
    float WinDuration = 2.f;
    float LoseDuration = 2.f;
    // Couriers only.
    std::optional<PickUpData> PickUp;
    // Receptionists only.
    std::optional<float> WavingDuration;
};

}  // namespace Voredude::Gameplay::Workers
