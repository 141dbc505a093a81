/*
 * Registers factories that turn a behaviour's name and JSON settings text into a behaviour object
 * for an animator state. The marker and PlaySkeletonAnimation read their settings here and log an
 * error when a required one is unusable. The movement behaviours ignore the text and get their
 * data later through Setup.
 */
#include "ui/framework/characters/ReplicatedAnimationState.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "ui/framework/characters/CharacterRig.h"
#include "ui/framework/characters/MovementAnimations.h"

namespace Voredude::Gameplay::View {

namespace {
// The object comes out with default values. A movement behaviour made this way stays idle until
// its Setup is called.
template <typename T>
void RegisterPlain(const char* name) {
    engine::animation::BehaviourRegistry::Register(name,
                                                   [](const std::string&) { return std::make_unique<T>(); });
}
}  // namespace

void RegisterCharacterKitBehaviours() {
    engine::animation::BehaviourRegistry::Register(
        "ReplicatedAnimationState", [](const std::string& settings) {
            auto marker = std::make_unique<ReplicatedAnimationState>();
            // With exceptions turned off, broken text yields a discarded value that is not an
            // object, so it ends in the error branch instead of throwing.
            auto j = nlohmann::json::parse(settings, nullptr, false);
            // Both settings must be present with the right type, or neither is applied. An index
            // written as 1.0 is a floating-point number and is refused.
            if (j.is_object() && j.contains("stateType") && j["stateType"].is_string() &&
                j.contains("transitionIndex") && j["transitionIndex"].is_number_integer()) {
                marker->Setup(j["stateType"].get<std::string>());
                marker->SetTransitionIndex(j["transitionIndex"].get<int>());
            } else {
                engine::Log::Error(
                    "[Animator] A \"ReplicatedAnimationState\" needs a text \"stateType\" and a whole "
                    "number \"transitionIndex\": " +
                    settings);
            }
            // After an error the marker is still returned, with an empty state type and the index
            // -1.
            return marker;
        });
    engine::animation::BehaviourRegistry::Register("PlaySkeletonAnimation", [](const std::string& settings) {
        auto play = std::make_unique<PlaySkeletonAnimation>();
        auto j = nlohmann::json::parse(settings, nullptr, false);
        if (j.is_object()) {
            // Each setting is taken by itself: a missing or wrongly typed one keeps its default,
            // so "loop" stays true and "track" stays 0.
            if (j.contains("animation") && j["animation"].is_string())
                play->Animation = j["animation"].get<std::string>();
            if (j.contains("loop") && j["loop"].is_boolean()) play->Loop = j["loop"].get<bool>();
            if (j.contains("track") && j["track"].is_number_integer()) play->Track = j["track"].get<int>();
        }
        if (play->Animation.empty())
            engine::Log::Error("[Animator] A \"PlaySkeletonAnimation\" needs a text \"animation\": " +
                               settings);
        // Returned even without an animation name; OnStateEnter then does nothing.
        return play;
    });
    RegisterPlain<MovementAnimations>("MovementAnimations");
    RegisterPlain<WorkerMovementAnimations>("WorkerMovementAnimations");
    RegisterPlain<ClientMovementAnimations>("ClientMovementAnimations");
    RegisterPlain<PetMovementAnimationsBase>("PetMovementAnimationsBase");
    RegisterPlain<HotelClientMovementAnimations>("HotelClientMovementAnimations");
}

}  // namespace Voredude::Gameplay::View
