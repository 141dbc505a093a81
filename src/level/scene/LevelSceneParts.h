#pragma once
// What the things of a level carry, read from the designer file data/views/LevelSceneParts.json
// and made through one registration table: a station kind's entry lists its parts (the station
// class and its helpers, its view, effects, sound components, add-ons, dirt or stock objects and
// tooltip), a character kind's entry its view, popups, badges and meters. The scene builder
// makes a station's object at its waypoint and hands it, with the kind's entry, to the parts
// named there, in order; it decides nothing per kind itself. Format: docs/level-scene.md.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class SpriteRenderer;
namespace ui {
class Canvas;
}
}  // namespace engine
namespace Voredude {
class Waypoint;
}
namespace Voredude::UI {
class TooltipSelector;
}
namespace Voredude::Gameplay {
class ServiceType;
class EquipmentSlotType;
class ReptileGloves;
namespace Pets {
class Pet;
class PetType;
}  // namespace Pets
namespace Clients {
class Client;
}
namespace Workers {
class Worker;
}
namespace Workstations {
class IWorkstation;
class Workstation;
class WorkstationDataSet;
}  // namespace Workstations
}  // namespace Voredude::Gameplay

namespace Voredude::Gameplay::Scene {

// The designer file's content, read once per process (the file is content, shared read-only).
class LevelSceneParts {
public:
    // The parts file of the streaming assets (else the source tree). A missing or unreadable
    // file, or a wrong field in it, throws LevelSceneError naming the file and the field.
    static const LevelSceneParts& Shipped();
    static LevelSceneParts FromJson(const nlohmann::json& document, const std::string& source);

    const std::string& Source() const { return _source; }
    // Sorting layers of the world, bottom first.
    const std::vector<std::string>& SortingLayers() const { return _sortingLayers; }
    // The entry of a station kind (by its data set's id), or null.
    const nlohmann::json* Station(const std::string& kind) const;
    // The entry of a character kind ("client", "pet", "courier", "receptionist"), or null.
    const nlohmann::json* Character(const std::string& kind) const;
    // A colour by palette name or "#RRGGBB[AA]"; throws LevelSceneError for anything else.
    engine::Color Color(const nlohmann::json& value, const std::string& where) const;

private:
    std::string _source;
    std::vector<std::string> _sortingLayers;
    nlohmann::json _palette, _stations, _characters;
};

// What the level scene shares with the parts of its things.
struct LevelSceneShared {
    std::string petShopKey;
    engine::GameObject* root = nullptr;
    // The screen canvas of the popups over characters and stations (meters, service icons,
    // confusion, order badges, station tooltips).
    engine::ui::Canvas* popups = nullptr;
    ::Voredude::UI::TooltipSelector* tooltipSelector = nullptr;
    const LevelSceneParts* parts = nullptr;
    std::function<Waypoint*(const std::string&)> waypoint;
    // Joins a made station to the workstation manager's groups and the tappables.
    std::function<void(engine::GameObject&, Workstations::IWorkstation*)> addStation;
    // Equipment the scene owns for as long as it stands (the utility locker's gloves).
    std::function<const EquipmentSlotType*()> handSlot;
    std::function<ReptileGloves*()> gloves;
    std::function<std::vector<const Pets::PetType*>()> petTypes;
    std::function<const Pets::PetType*(const std::string&)> petType;
};

// One station being made: its object stands at its waypoint; parts add to it.
struct StationBuild {
    LevelSceneShared& shared;
    std::string kind;  // its data set's id
    std::string name;  // its object's name (the waypoint's)
    engine::GameObject* object = nullptr;
    std::shared_ptr<Workstations::WorkstationDataSet> dataSet;
    const ServiceType* service = nullptr;
    // Set by the part that adds the station class.
    Workstations::Workstation* station = nullptr;
    // The body's rectangle relative to the object (bottom-centre pivot): where the furniture is
    // drawn and tapped. Workers stand at the object's point, beside the body.
    engine::Vector2 bodyCentre{0, 0};
    engine::Vector2 bodySize{2, 2};
    // The object the views sit on ("View", made on first use).
    engine::GameObject& ViewObject();
    // A child of the view object holding effects, made from an entry (see docs/level-scene.md);
    // none when the entry is null.
    engine::GameObject* MakeSprites(const std::string& childName, const nlohmann::json& entry,
                                    engine::GameObject* parent = nullptr);
    // Throws LevelSceneError naming the shop, the station and the reason.
    [[noreturn]] void Fail(const std::string& what) const;
};

// One character being given its views: a client, a pet or a worker.
struct CharacterBuild {
    LevelSceneShared& shared;
    std::string kind;
    engine::GameObject* object = nullptr;
    Clients::Client* client = nullptr;
    Pets::Pet* pet = nullptr;
    Workers::Worker* worker = nullptr;
};

using StationPart = std::function<void(StationBuild&, const nlohmann::json& options)>;
using CharacterPart = std::function<void(CharacterBuild&, const nlohmann::json& options)>;

// The registration tables: part name → what it makes. Names are the classes they add.
const std::map<std::string, StationPart>& StationParts();
const std::map<std::string, CharacterPart>& CharacterParts();

// Makes a station of the kind from its entry; throws LevelSceneError when the kind or a part is
// unknown or a part's options are wrong.
void BuildStation(StationBuild& build);
// Gives a character the parts of its kind's entry.
void BuildCharacter(CharacterBuild& build);

// Shared looks of the scene's furniture.
namespace Looks {
constexpr const char* Background = "Background";
constexpr const char* Stations = "Stations";
constexpr const char* Characters = "Characters";
constexpr const char* Pets = "Pets";
constexpr const char* Effects = "Effects";
constexpr const char* Doors = "Doors";
constexpr const char* ElevatorLayer = "Elevator";
// The selection layer of everything a tap may find; hiding spots and lift doors lie on another.
constexpr int TapLayer = 0;
constexpr int HidingLayer = 1;

engine::SpriteRenderer* Shape(engine::GameObject& parent, const std::string& name, engine::Vector2 size,
                              engine::Color color, const char* layer, int order,
                              engine::Vector2 pivot = {0.5f, 0.f});
engine::SpriteRenderer* Emoji(engine::GameObject& parent, const std::string& emoji, float size,
                              engine::Vector3 offset, const char* layer, int order,
                              const std::string& name = "Icon");
void TapBox(engine::GameObject& object, engine::Vector2 size, engine::Vector2 offset);
}  // namespace Looks

}  // namespace Voredude::Gameplay::Scene
