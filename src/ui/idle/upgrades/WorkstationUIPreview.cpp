/*
 * Draws a small picture of a workstation for the interface from the same JSON station looks that
 * the level scene parts supply. Create looks up the station, draws its furniture as a coloured
 * panel with an emoji, and then builds one list of emoji add-ons per upgrade level for
 * WorkstationAddons to switch. Positions and sizes in the data are world units measured from the
 * station's bottom centre and are multiplied by PixelsPerUnit. Missing optional data falls back to
 * defaults; only a missing station gives null.
 */
#include "ui/idle/upgrades/WorkstationUIPreview.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/scene/LevelSceneParts.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/level/screens/LevelScreens.h"
#include "ui/level/views/workstations/WorkstationAddons.h"

namespace Voredude::Idle::UI {

namespace {

using Kit = ::Voredude::UI::ScreenLayoutKit;
using Json = nlohmann::json;

// Returns the first part of that name as a pointer into the station's JSON, so it is valid only as
// long as that document. A missing or malformed parts list gives null, like an unknown name.
const Json* PartOf(const Json& station, const char* name) {
    auto parts = station.find("parts");
    if (parts == station.end() || !parts->is_array()) return nullptr;
    for (const auto& part : *parts)
        if (part.is_object() && part.value("part", "") == name) return &part;
    return nullptr;
}

// Accepts exactly two numbers, so [1.5, 2] gives {1.5, 2}, while null, [1] or ["1", 2] gives the
// fallback. Callers pass a null Json for a missing key to reach it.
engine::Vector2 Pair(const Json& value, engine::Vector2 fallback) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        return fallback;
    return {value[0].get<float>(), value[1].get<float>()};
}

// An emoji label at a point given in world units from the station's bottom centre.
void Emoji(engine::GameObject& parent, const std::string& name, const std::string& emoji, engine::Vector2 at,
           float size) {
    // The box is 1.3 times the font size, which leaves room around the glyph.
    const float pixels = size * WorkstationUIPreview::PixelsPerUnit;
    Kit::Label(
        Kit::Place(&parent, name, {0.5f, 0}, {pixels * 1.3f, pixels * 1.3f},
                   {at.x * WorkstationUIPreview::PixelsPerUnit, at.y * WorkstationUIPreview::PixelsPerUnit}),
        Gameplay::UI::SpriteTag(emoji), pixels, Kit::kInk);
}

}  // namespace

WorkstationUIPreview* WorkstationUIPreview::Create(engine::GameObject& parent, const std::string& dataSetId) {
    const Json* station = nullptr;
    try {
        // An exception leaves the pointer null, so unreadable data ends in the same null return as
        // an unknown station.
        station = Gameplay::Scene::LevelSceneParts::Shipped().Station(dataSetId);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[WorkstationUIPreview] The station looks cannot be read: ") +
                           e.what());
    }
    if (!station) {
        engine::Log::Error("[WorkstationUIPreview] No look of the station '" + dataSetId + "'");
        return nullptr;
    }
    auto* rect = Kit::Place(&parent, "Preview_" + dataSetId, {0.5f, 0}, {10, 10}, {0, 0});
    engine::GameObject& root = rect->GetGameObject();
    auto* preview = root.AddComponent<WorkstationUIPreview>();
    preview->_workstation = dataSetId;
    // Furniture is optional: without it the preview has no body but can still show add-ons.
    if (const Json* furniture = PartOf(*station, "Furniture")) {
        const auto size = Pair(furniture->value("size", Json()), {2, 2});
        const float w = size.x * PixelsPerUnit, h = size.y * PixelsPerUnit;
        // Raised by half its height, so that the body stands on the root's bottom centre instead
        // of being centred on it.
        auto* body = Kit::Place(&root, "Body", {0.5f, 0}, {w, h}, {0, h / 2});
        engine::Color colour = Kit::kMist;
        try {
            colour = Gameplay::Scene::LevelSceneParts::Shipped().Color(
                furniture->value("color", Json("#DDEEEE")), dataSetId + ".Furniture.color");
        } catch (const std::exception&) {
        }
        Kit::Panel(body, colour, 36);
        const std::string emoji = furniture->value("emoji", "");
        if (!emoji.empty()) {
            // Measured on the shorter side so that the glyph fits. For a side of 100 pixels the
            // glyph is 62 and its box 80.6.
            const float glyph = std::min(w, h) * 0.62f;
            Kit::Label(
                Kit::Place(&body->GetGameObject(), "Emoji", {0.5f, 0.5f}, {glyph * 1.3f, glyph * 1.3f}),
                Gameplay::UI::SpriteTag(emoji), glyph, Kit::kInk);
        }
    }
    // Made even for a station without add-ons, so that _addons is always set and EnableUpgrade can
    // be called below.
    auto* addonsObject = &Kit::Place(&root, "Addons", {0.5f, 0}, {10, 10}, {0, 0})->GetGameObject();
    auto* addons = addonsObject->AddComponent<Gameplay::Workstations::WorkstationAddons>();
    if (const Json* part = PartOf(*station, "WorkstationAddons")) {
        const auto& levels = part->value("levels", Json::array());
        for (size_t i = 0; i < levels.size(); ++i) {
            Gameplay::Workstations::AddonList list;
            const auto& level = levels[i];
            if (level.is_object()) {
                auto* holder =
                    &Kit::Place(addonsObject, "Level" + std::to_string(i), {0.5f, 0}, {10, 10}, {0, 0})
                         ->GetGameObject();
                // The level's offset is added to each sprite and not to the holder. With the level
                // at {1, 0.5} and a sprite at {-0.25, 1}, the emoji lands at {0.75, 1.5}.
                const auto at = Pair(level.value("at", Json()), {0, 0});
                int n = 0;
                for (const auto& sprite : level.value("sprites", Json::array())) {
                    // Entries without a text emoji are skipped and do not use up a number, so the
                    // sprite names stay consecutive.
                    if (!sprite.is_object() || !sprite.contains("emoji") || !sprite["emoji"].is_string())
                        continue;
                    const auto spriteAt = Pair(sprite.value("at", Json()), {0, 0});
                    Emoji(*holder, "Sprite" + std::to_string(n++), sprite["emoji"].get<std::string>(),
                          {at.x + spriteAt.x, at.y + spriteAt.y}, sprite.value("size", 0.4f));
                }
                list.Addons.push_back(holder);
            }
            // A list is added even when the level is not an object, so that index i here still
            // matches level i in the data.
            addons->_addonList.push_back(std::move(list));
        }
    }
    preview->_addons = addons;
    // Called after the lists are complete, so the picture starts out at upgrade 0.
    addons->EnableUpgrade(0);
    return preview;
}

}  // namespace Voredude::Idle::UI
