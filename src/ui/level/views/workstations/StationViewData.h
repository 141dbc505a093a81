#pragma once
// The designer values of the station views: timings, door travel, pitch and volume, and the
// sound each view plays. Designer data: data/views/StationViewData.json, one object whose keys
// are the fields below; a missing key keeps its default, a key of the wrong type is logged and
// keeps its default.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace Voredude::Gameplay::Workstations::View {

struct StationViewData {
    // Upgrades.
    std::string levelUpAnimationTrigger = "play";
    float animationWaitTimer = 2.5f;          // seconds from the level-up trigger to its end signal
    float materialAnimationDuration = 0.75f;  // each half of the add-on glow, seconds
    // Boosters.
    int cleanStationBoosterAnimationMs = 4000;
    // Doors and curtains.
    float curtainAnimationDuration = 1.f;
    engine::tween::Ease curtainEase = engine::tween::Ease::InOutQuad;
    float terrariumDoorOpenX = 1.f;
    float terrariumDoorDuration = 0.5f;
    float playPenDoorOpenX = -0.9f;
    float playPenDoorDuration = 0.5f;
    // Sounds.
    engine::Vector2 containerPitchRange{0.9f, 1.1f};
    float lockerVolume = 0.5f;
    std::string cleanedSound = "workstation_cleaning_blink";
    std::string estheticsSound = "workstation_aesthetics";
    std::string showerSound = "workstation_shower_bath";
    std::string dryerSound = "workstation_shower_dryer";
    std::string surgerySound = "workstation_clinic_cirurgy";
    std::string terrariumOpeningSound = "workstation_terrarium_openingdoor";
    std::string terrariumClosingSound = "workstation_terrarium_closingdoor";
    std::string lockerCabinetSound = "workstation_gloves_cabinet";
    std::string lockerGlovesSound = "courier_gloves";
    std::string playPenSound = "workstation_playpen";
    std::string counterSound = "workstation_counter";
    std::string cushionSound = "workstation_cushion";
    std::string cushionFilledSound = "task_finished";

    static StationViewData FromJson(const nlohmann::json& json);
    // The shipped file, read once (a missing or broken file gives the defaults and an error).
    static const StationViewData& Default();
};

}  // namespace Voredude::Gameplay::Workstations::View
