/*
 * Reads the colours, icon and shake numbers of the pet popups from JSON into one shared object.
 * ShippedPopupViewData loads it on the first call and returns the same data afterwards, so callers
 * may keep its address. Bad entries are logged or passed over one by one, and the rest of the file
 * still counts.
 */
#include "ui/level/views/pets/PopupViewDataFile.h"

#include "engine/render/EmojiSprites.h"
#include "ui/level/views/clients/ViewDataFile.h"

namespace Voredude::Gameplay::Pets::View {

namespace {
constexpr const char* kFile = "PopupViewData.json";

bool ReadSet(const nlohmann::json& json, ViewSet& set) {
    if (!json.is_object()) return false;
    // An absent colour is fine and keeps its default; one that is present but unreadable fails the
    // set.
    auto colour = [&](const char* key, engine::Color& into) {
        if (!json.contains(key)) return true;
        auto parsed =
            json[key].is_string() ? ViewData::ParseHexColor(json[key].get<std::string>()) : std::nullopt;
        if (parsed) into = *parsed;
        return parsed.has_value();
    };
    if (!colour("background", set.Background) || !colour("foreground", set.Foreground)) return false;
    // Unlike a bad colour, a fill that is not text is ignored and does not fail the set.
    if (json.contains("fill") && json["fill"].is_string()) set.Fill = engine::EmojiSprites::Get(json["fill"]);
    return true;
}
}  // namespace

const PopupViewData& ShippedPopupViewData() {
    static const PopupViewData data = [] {
        PopupViewData out;
        auto json = ViewData::ReadViewData(kFile);
        if (json.is_null()) return out;
        for (const auto& entry : json.value("colorSets", nlohmann::json::array())) {
            ViewSet set;
            if (ReadSet(entry, set))
                out._colorSets.push_back(set);
            else
                engine::Log::Error(std::string("[ViewData] ") + kFile +
                                   ": a colour set needs \"#RRGGBB[AA]\" colours; it is left out");
        }
        if (json.contains("customColorSet") && !ReadSet(json["customColorSet"], out._customColorSet))
            engine::Log::Error(std::string("[ViewData] ") + kFile + ": the custom colour set is not valid");
        if (json.contains("playPenIcon") && json["playPenIcon"].is_string())
            out._playPenIcon = engine::EmojiSprites::Get(json["playPenIcon"]);
        ViewData::ReadNumber(json, "shakeDuration", out._shakeDuration, kFile);
        ViewData::ReadNumber(json, "shakeStrength", out._shakeStrength, kFile);
        // The field is an int but is read through a float, starting from its default. The fraction
        // is cut off afterwards, so 10.9 becomes 10.
        float vibration = static_cast<float>(out._shakeVibration);
        ViewData::ReadNumber(json, "shakeVibration", vibration, kFile);
        out._shakeVibration = static_cast<int>(vibration);
        return out;
    }();
    return data;
}

}  // namespace Voredude::Gameplay::Pets::View
