/*
 * Fills the station views' settings from JSON, starting from the defaults in the struct and
 * replacing only values that pass their checks. Default picks the file, parses it once and hands
 * it to FromJson, which reads key by key through the two helpers. A bad value is logged and costs
 * only its own field, while a file that cannot be parsed or whose top level is no object gives the
 * defaults throughout.
 */
#include "ui/level/views/workstations/StationViewData.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "BuildPaths.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"

namespace Voredude::Gameplay::Workstations::View {

namespace {

void Error(const std::string& what) {
    engine::Log::Error("StationViewData: " + what);
}

void Read(const nlohmann::json& json, const char* key, std::string& into) {
    // Must come before the lookup: operator[] on a const json object requires the key to exist. A
    // missing key is normal and is not logged.
    if (!json.contains(key)) return;
    if (json[key].is_string())
        into = json[key].get<std::string>();
    else
        Error(std::string("'") + key + "' must be text; keeping \"" + into + "\"");
}

// Accepts whole and fractional numbers alike and converts them to the field's type, so 4000.7 read
// into an int field becomes 4000.
template <typename T>
void ReadNumber(const nlohmann::json& json, const char* key, T& into) {
    if (!json.contains(key)) return;
    if (json[key].is_number())
        into = json[key].get<T>();
    else
        Error(std::string("'") + key + "' must be a number; keeping " + std::to_string(into));
}

}  // namespace

// Works on a local copy that already holds every default, so leaving a field alone is all it takes
// to keep its default.
StationViewData StationViewData::FromJson(const nlohmann::json& json) {
    StationViewData data;
    if (!json.is_object()) {
        Error("the data must be an object; using the defaults");
        return data;
    }
    Read(json, "levelUpAnimationTrigger", data.levelUpAnimationTrigger);
    ReadNumber(json, "animationWaitTimer", data.animationWaitTimer);
    ReadNumber(json, "materialAnimationDuration", data.materialAnimationDuration);
    ReadNumber(json, "cleanStationBoosterAnimationMs", data.cleanStationBoosterAnimationMs);
    ReadNumber(json, "curtainAnimationDuration", data.curtainAnimationDuration);
    if (json.contains("curtainEase")) {
        // Stays empty when the value is not text, so that case and a name that yields no ease
        // share the one error below.
        std::optional<engine::tween::Ease> ease;
        if (json["curtainEase"].is_string())
            ease = engine::tween::ParseEase(json["curtainEase"].get<std::string>());
        if (ease)
            data.curtainEase = *ease;
        else
            Error("'curtainEase' must name an ease; keeping the default");
    }
    ReadNumber(json, "terrariumDoorOpenX", data.terrariumDoorOpenX);
    ReadNumber(json, "terrariumDoorDuration", data.terrariumDoorDuration);
    ReadNumber(json, "playPenDoorOpenX", data.playPenDoorOpenX);
    ReadNumber(json, "playPenDoorDuration", data.playPenDoorDuration);
    if (json.contains("containerPitchRange")) {
        const auto& range = json["containerPitchRange"];
        // The size and types are tested before the values are read, as get would throw on a
        // non-number. [0.9, 1.1] and [1, 1] pass; [1.1, 0.9] is refused as a whole, so the two
        // bounds never come from different sources.
        if (range.is_array() && range.size() == 2 && range[0].is_number() && range[1].is_number() &&
            range[0].get<float>() <= range[1].get<float>())
            data.containerPitchRange = {range[0].get<float>(), range[1].get<float>()};
        else
            Error("'containerPitchRange' must be [minimum, maximum]; keeping the default");
    }
    ReadNumber(json, "lockerVolume", data.lockerVolume);
    Read(json, "cleanedSound", data.cleanedSound);
    Read(json, "estheticsSound", data.estheticsSound);
    Read(json, "showerSound", data.showerSound);
    Read(json, "dryerSound", data.dryerSound);
    Read(json, "surgerySound", data.surgerySound);
    Read(json, "terrariumOpeningSound", data.terrariumOpeningSound);
    Read(json, "terrariumClosingSound", data.terrariumClosingSound);
    Read(json, "lockerCabinetSound", data.lockerCabinetSound);
    Read(json, "lockerGlovesSound", data.lockerGlovesSound);
    Read(json, "playPenSound", data.playPenSound);
    Read(json, "counterSound", data.counterSound);
    Read(json, "cushionSound", data.cushionSound);
    Read(json, "cushionFilledSound", data.cushionFilledSound);
    return data;
}

const StationViewData& StationViewData::Default() {
    // A function-local static is initialised once, on the first call, even with several threads.
    // Later edits to the file are not seen until the program restarts.
    static const StationViewData data = [] {
        // The installed data, else the source tree's (tests point the streaming assets elsewhere).
        auto path = engine::Folders::StreamingAssetsPath() / "views" / "StationViewData.json";
        // Only a missing installed file leads to the source tree; one that exists but cannot be
        // parsed gives the defaults.
        if (!std::filesystem::exists(path))
            path = std::filesystem::path(PETSHOP_SOURCE_DATA_DIR) / "views" / "StationViewData.json";
        std::ifstream in(path);
        // The last argument turns parse exceptions off: bad input, or a file that could not be
        // opened, comes back as a discarded value, which is tested next.
        auto json = nlohmann::json::parse(in, nullptr, false);
        if (json.is_discarded()) {
            Error("cannot read " + path.string() + "; using the defaults");
            return StationViewData{};
        }
        return FromJson(json);
    }();
    return data;
}

}  // namespace Voredude::Gameplay::Workstations::View
