/*
 * Turns JSON lists of named parts into the objects and components of stations and characters.
 * LevelSceneParts::FromJson checks the file's shape and looks up every part name in two tables, so
 * that BuildStation and BuildCharacter can later run each part by name without a miss. The parts
 * of one entry run in file order on one build record. Furniture sets the body size and centre that
 * later parts measure from, a station class fills the station that slots and views then ask for,
 * and a worker's view has to exist before the parts that hang on it. Faults found by these checks
 * are thrown as LevelSceneError with the place in the file or the station's name.
 */
#include "level/scene/LevelSceneParts.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "BuildPaths.h"
#include "core/navigation/Waypoint.h"
#include "engine/core/Folders.h"
#include "engine/core/TypeName.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Canvas.h"
#include "level/carrying/ContainerSlot.h"
#include "level/carrying/ObjectContainerGroup.h"
#include "level/carrying/PetCleanupContainerGroup.h"
#include "level/equipment/ReptileGloves.h"
#include "level/pets/Pet.h"
#include "level/pets/PetBreedProvider.h"
#include "level/rules/clients/Client.h"
#include "level/rules/pets/PetBreed.h"
#include "level/rules/pets/escapes/NearbyFinders.h"
#include "level/rules/pets/escapes/PetPositionSolver.h"
#include "level/scene/LevelSceneBuilder.h"
#include "level/stations/FeatureSwitches.h"
#include "level/stations/containers/ServicingStationPetContainer.h"
#include "level/stations/feeding/FeedingStations.h"
#include "level/stations/queues/PetShopQueue.h"
#include "level/stations/resting/RestingStations.h"
#include "level/stations/services/TreatmentStations.h"
#include "level/stations/shop/ShopStation.h"
#include "level/workers/Worker.h"
#include "level/workers/WorkerTypes.h"
#include "level/workstations/CleanableBase.h"
#include "level/workstations/Workstation.h"
#include "level/workstations/WorkstationDataSet.h"
#include "ui/framework/tooltips/Tooltip.h"
#include "ui/idle/FlavourTextComponent.h"
#include "ui/idle/FlavourTextData.h"
#include "ui/level/hud/WorkstationTooltip.h"
#include "ui/level/views/clients/ClientPatienceMeter.h"
#include "ui/level/views/clients/ClientView.h"
#include "ui/level/views/pets/PetPopups.h"
#include "ui/level/views/pets/PetView.h"
#include "ui/level/views/workers/ConfusionFeedback.h"
#include "ui/level/views/workers/WorkerOrderListView.h"
#include "ui/level/views/workers/WorkerView.h"
#include "ui/level/views/workstations/DirtViews.h"
#include "ui/level/views/workstations/EmojiParticles.h"
#include "ui/level/views/workstations/ServiceStationViews.h"
#include "ui/level/views/workstations/StationSoundEffects.h"
#include "ui/level/views/workstations/StationViews.h"
#include "ui/level/views/workstations/WorkstationAddons.h"
#include "ui/level/views/workstations/WorkstationView.h"

namespace Voredude::Gameplay::Scene {

using Json = nlohmann::json;
namespace St = Voredude::Gameplay::Stations;
namespace Ws = Voredude::Gameplay::Workstations;
namespace WsView = Voredude::Gameplay::Workstations::View;

// --- The file.

namespace {

// Used for faults in the file itself; a fault met while one station is being built goes through
// StationBuild::Fail, which names the shop and the station instead.
std::string Where(const std::string& source, const std::string& path) {
    return "[LevelScene] " + source + ": " + path;
}

// Null stands for "not given": callers pass value("at", Json()), so a missing key and an explicit
// null both take the fallback. Anything else must be exactly two numbers, or the build ends here
// with the place named.
engine::Vector2 Vec2(const Json& value, engine::Vector2 fallback, const std::string& where) {
    if (value.is_null()) return fallback;
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        throw LevelSceneError(where + ": must be [x, y]");
    return {value[0].get<float>(), value[1].get<float>()};
}

// A missing key takes the fallback, and so does an object that is not an object at all. A key that
// is present must hold a number, so "size": null is a fault here, while the same null passed to
// Vec2 counts as absent.
float Number(const Json& object, const char* key, float fallback, const std::string& where) {
    if (!object.is_object() || !object.contains(key)) return fallback;
    if (!object[key].is_number()) throw LevelSceneError(where + "." + key + ": must be a number");
    return object[key].get<float>();
}

// Follows the same rule as Number: absent takes the fallback, present with another type throws. An
// empty text counts as present and is returned as it is.
std::string Text(const Json& object, const char* key, const std::string& fallback, const std::string& where) {
    if (!object.is_object() || !object.contains(key)) return fallback;
    if (!object[key].is_string()) throw LevelSceneError(where + "." + key + ": must be text");
    return object[key].get<std::string>();
}

// Reads "#RRGGBB" or "#RRGGBBAA" into channels from 0 to 1. "#2F6F73" gives 47/255, 111/255 and
// 115/255, with alpha left at 1. Bad text returns nullopt instead of throwing, because
// LevelSceneParts::Color tries more than one reading before it gives up.
std::optional<engine::Color> HexColor(const std::string& text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    float parts[4] = {0, 0, 0, 1};
    // Channel i takes the characters at 1 + 2i and 2 + 2i. With 7 characters i stops after 2, so
    // the alpha keeps its preset 1; with 9 characters it runs to 3 and the last pair replaces it.
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        int value = 0;
        for (size_t k = 1 + i * 2; k < 3 + i * 2; ++k) {
            const char c = text[k];
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            // One character that is no hex digit rejects the whole text, so a half-read colour is
            // never returned.
            if (digit < 0) return std::nullopt;
            value = value * 16 + digit;
        }
        parts[i] = static_cast<float>(value) / 255.f;
    }
    return engine::Color{parts[0], parts[1], parts[2], parts[3]};
}

}  // namespace

// Checks the document before any object is built from it, so a misspelt part fails when the file
// is read and not in the middle of a shop. Missing stations or characters become empty objects and
// pass; a missing or empty sortingLayers throws. What is inside a part's options is left to the
// part that reads it.
LevelSceneParts LevelSceneParts::FromJson(const Json& document, const std::string& source) {
    if (!document.is_object()) throw LevelSceneError(Where(source, "the file must hold an object"));
    LevelSceneParts parts;
    parts._source = source;
    const auto& layers = document.value("sortingLayers", Json::array());
    if (!layers.is_array() || layers.empty())
        throw LevelSceneError(Where(source, "sortingLayers: must be a list of layer names"));
    for (const auto& layer : layers) {
        if (!layer.is_string())
            throw LevelSceneError(Where(source, "sortingLayers: must be a list of layer names"));
        parts._sortingLayers.push_back(layer.get<std::string>());
    }
    // The palette is stored unchecked. A malformed entry shows up when a part asks Color for it,
    // so one that no part uses goes unnoticed.
    parts._palette = document.value("palette", Json::object());
    parts._stations = document.value("stations", Json::object());
    parts._characters = document.value("characters", Json::object());
    // The loop goes over pointers to the two members, and the address of the section later tells
    // which table its names belong to. A copy of the sections would break that comparison.
    for (const auto* section : {&parts._stations, &parts._characters}) {
        if (!section->is_object())
            throw LevelSceneError(Where(source, "stations and characters must be objects"));
        for (const auto& [kind, entry] : section->items()) {
            if (!entry.is_object() || !entry.contains("parts") || !entry["parts"].is_array())
                throw LevelSceneError(Where(source, kind + ".parts: must be a list of parts"));
            for (size_t i = 0; i < entry["parts"].size(); ++i) {
                const auto& part = entry["parts"][i];
                const std::string at = kind + ".parts[" + std::to_string(i) + "]";
                if (!part.is_object() || !part.contains("part") || !part["part"].is_string())
                    throw LevelSceneError(Where(source, at + ": must name its part"));
                const std::string name = part["part"].get<std::string>();
                // A station entry may name station parts alone and a character entry character
                // parts alone; a name from the other table is refused like an unknown one.
                const bool known = section == &parts._stations ? StationParts().count(name) > 0
                                                               : CharacterParts().count(name) > 0;
                if (!known) throw LevelSceneError(Where(source, at + ": no part '" + name + "'"));
            }
        }
    }
    return parts;
}

// Reads the file on the first call and returns the same object from then on, so references to it
// stay good until the program ends. If reading throws, nothing has been stored yet and the next
// call tries again.
const LevelSceneParts& LevelSceneParts::Shipped() {
    static std::unique_ptr<LevelSceneParts> shipped;
    if (!shipped) {
        auto path = engine::Folders::StreamingAssetsPath() / "views" / "LevelSceneParts.json";
        // The source tree is used when the streaming assets folder has no such file. A file that
        // exists there but cannot be parsed does not fall back; it throws below.
        if (!std::filesystem::exists(path))
            path = std::filesystem::path(PETSHOP_SOURCE_DATA_DIR) / "views" / "LevelSceneParts.json";
        std::ifstream in(path);
        // With exceptions switched off, parse returns a discarded value for malformed text, and
        // likewise for a stream that is empty or could not be opened, so the one check below
        // covers these cases.
        auto json = Json::parse(in, nullptr, false);
        if (json.is_discarded()) throw LevelSceneError("[LevelScene] cannot read " + path.string());
        shipped = std::make_unique<LevelSceneParts>(FromJson(json, "views/LevelSceneParts.json"));
    }
    return *shipped;
}

// Returns a pointer into the stored document, or null for an unknown kind. It holds as long as
// this LevelSceneParts lives and is not changed, so callers must not keep it longer than the
// parts.
const Json* LevelSceneParts::Station(const std::string& kind) const {
    auto it = _stations.find(kind);
    return it == _stations.end() ? nullptr : &*it;
}

const Json* LevelSceneParts::Character(const std::string& kind) const {
    auto it = _characters.find(kind);
    return it == _characters.end() ? nullptr : &*it;
}

// The palette is asked first, then the text itself is read as hex, so a palette key shaped like a
// hex colour wins over its literal meaning. A palette value goes straight to HexColor and
// therefore cannot name another palette entry. If neither reading works, or the value is no text,
// the build fails with the place named.
engine::Color LevelSceneParts::Color(const Json& value, const std::string& where) const {
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        if (auto it = _palette.find(text); it != _palette.end() && it->is_string()) {
            if (auto c = HexColor(it->get<std::string>())) return *c;
        }
        if (auto c = HexColor(text)) return *c;
    }
    throw LevelSceneError(Where(_source, where + ": not a palette colour or #RRGGBB[AA]"));
}

// --- Looks.

namespace Looks {

// Makes a child object with a rounded rectangle. The child stays at its parent's origin, so
// callers that want it elsewhere move it afterwards. The pivot is given as fractions of the size:
// {0.5, 0.5} centres the shape on the object, and {0, 0.5} lets it extend to the right from it,
// which the meter fills rely on.
engine::SpriteRenderer* Shape(engine::GameObject& parent, const std::string& name, engine::Vector2 size,
                              engine::Color color, const char* layer, int order, engine::Vector2 pivot) {
    auto* object = engine::GameObject::Create(name, &parent);
    auto* renderer = object->AddComponent<engine::SpriteRenderer>();
    renderer->SetShape(engine::SpriteShape::RoundedRectangle);
    // The radius follows the shorter side, so thin bars stay in proportion: a 2 by 2 body gets
    // 0.4, a 1.2 by 0.14 meter fill gets 0.028.
    renderer->SetCornerRadius(std::min(size.x, size.y) * 0.2f);
    renderer->SetSize(size);
    renderer->SetShapePivot(pivot);
    renderer->SetColor(color);
    renderer->SetSortingLayerName(layer);
    renderer->SetSortingOrder(order);
    return renderer;
}

engine::SpriteRenderer* Emoji(engine::GameObject& parent, const std::string& emoji, float size,
                              engine::Vector3 offset, const char* layer, int order, const std::string& name) {
    auto* object = engine::GameObject::Create(name, &parent);
    object->SetLocalPosition(offset);
    auto* renderer = object->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(engine::EmojiSprites::Get(emoji));
    // A name without a picture is drawn as a dark circle of the same size. The object is therefore
    // still visible, and callers get a renderer either way and need no null check.
    if (!renderer->GetSprite()) {
        renderer->SetShape(engine::SpriteShape::Circle);
        renderer->SetColor({0.30f, 0.28f, 0.26f, 1});
    }
    renderer->SetSize({size, size});
    renderer->SetSortingLayerName(layer);
    renderer->SetSortingOrder(order);
    return renderer;
}

// The offset is the centre of the box relative to the object. To make a box stand on the object's
// point, callers pass half its height as y.
void TapBox(engine::GameObject& object, engine::Vector2 size, engine::Vector2 offset) {
    auto* collider = object.AddComponent<engine::BoxCollider2D>();
    collider->SetSize(size);
    collider->SetOffset(offset);
    collider->SetLayer(TapLayer);
}

}  // namespace Looks

// --- Station builds.

engine::GameObject& StationBuild::ViewObject() {
    // Parts share one "View" child, created by whichever asks first. That is how Tooltip finds a
    // view that an earlier part added; a second child would split the station's views.
    if (auto* view = object->Find("View")) return *view;
    return *engine::GameObject::Create("View", object);
}

void StationBuild::Fail(const std::string& what) const {
    // This never returns, and callers count on it: MakeSprites, for example, uses its renderer
    // right after the branch that calls Fail.
    throw LevelSceneError("[LevelScene] " + shared.petShopKey + ": station '" + name + "' (" + kind +
                          "): " + what);
}

// An entry of sprites: {"at": [x, y], "layer": "Effects", "order": 20, "active": true,
// "sprites": [{"emoji": "sparkles", "at": [x, y], "size": 0.4} | {"shape": "circle" |
// "rectangle" | "rounded", "color": "...", "size": [w, h], "at": [x, y]}, ...]}; "at" of the
// entry is relative to the body's bottom centre, a sprite's to the entry's point.
engine::GameObject* StationBuild::MakeSprites(const std::string& childName, const Json& entry,
                                              engine::GameObject* parent) {
    // A null entry means the picture was not asked for and yields no object. Callers with an
    // optional entry pass Json() for a missing key and then test the result.
    if (entry.is_null()) return nullptr;
    const std::string where = kind + "." + childName;
    if (!entry.is_object() || !entry.contains("sprites") || !entry["sprites"].is_array())
        Fail(childName + ": must hold a list of sprites");
    const auto& parts = *shared.parts;
    auto* holder = engine::GameObject::Create(childName, parent ? parent : &ViewObject());
    const auto at = Vec2(entry.value("at", Json()), {0, 0}, where + ".at");
    // With a parent, "at" is used as a plain local offset and the body's centre is not added.
    // Without one, the holder is placed in the world from the station's position plus the body's
    // centre: with bodyCentre.x 0.5 and "at" [0.2, 1] it stands 0.7 to the right and 1 above.
    // Furniture must have run by then, or a shifted body is not taken into account.
    if (parent)
        holder->SetLocalPosition({at.x, at.y, 0});
    else
        holder->SetPosition(object->Position() +
                            engine::Vector3{bodyCentre.x + at.x, bodyCentre.y + at.y, 0});
    const std::string layerName = Text(entry, "layer", Looks::Effects, where);
    const int order = static_cast<int>(Number(entry, "order", 20, where));
    for (size_t i = 0; i < entry["sprites"].size(); ++i) {
        const auto& sprite = entry["sprites"][i];
        const std::string spriteWhere = where + ".sprites[" + std::to_string(i) + "]";
        const auto spriteAt = Vec2(sprite.value("at", Json()), {0, 0}, spriteWhere + ".at");
        // A sprite's order counts from the entry's order, so the whole group can be moved by
        // changing one number: entry 20 and sprite 2 draw at 22.
        const int spriteOrder = order + static_cast<int>(Number(sprite, "order", 0, spriteWhere));
        engine::SpriteRenderer* renderer = nullptr;
        if (sprite.contains("emoji")) {
            const float size = Number(sprite, "size", 0.4f, spriteWhere);
            renderer = Looks::Emoji(*holder, Text(sprite, "emoji", "", spriteWhere), size,
                                    {spriteAt.x, spriteAt.y, 0}, Looks::Effects, spriteOrder,
                                    Text(sprite, "name", "Sprite" + std::to_string(i), spriteWhere));
        } else if (sprite.contains("shape")) {
            const auto size = Vec2(sprite.value("size", Json()), {0.3f, 0.3f}, spriteWhere + ".size");
            renderer =
                Looks::Shape(*holder, Text(sprite, "name", "Sprite" + std::to_string(i), spriteWhere), size,
                             parts.Color(sprite.value("color", Json("#000000")), spriteWhere + ".color"),
                             Looks::Effects, spriteOrder, {0.5f, 0.5f});
            const std::string shape = Text(sprite, "shape", "rounded", spriteWhere);
            renderer->SetShape(shape == "circle"      ? engine::SpriteShape::Circle
                               : shape == "rectangle" ? engine::SpriteShape::Rectangle
                                                      : engine::SpriteShape::RoundedRectangle);
            // Shape leaves its object at the holder's origin, while Emoji takes the offset as an
            // argument, so a shape has to be moved in this extra step.
            renderer->GetGameObject().SetLocalPosition({spriteAt.x, spriteAt.y, 0});
        } else {
            Fail(childName + ".sprites[" + std::to_string(i) + "]: needs an emoji or a shape");
        }
        // Both branches create their renderer on the Effects layer; this sets the layer the entry
        // asked for, so it has to come after them.
        renderer->SetSortingLayerName(layerName);
    }
    // Done once the sprites exist, so a holder switched off here hides the whole group. Without a
    // boolean "active" the holder keeps the state it was created with, and some callers switch it
    // off themselves afterwards.
    if (entry.contains("active") && entry["active"].is_boolean())
        holder->SetActive(entry["active"].get<bool>());
    return holder;
}

namespace {

// Effects are optional one by one: a key missing from the file, or a null entry, gives null, and
// the view's field for that effect stays null. The holder takes its name from the key, so
// "service" becomes "serviceEffect".
WsView::EmojiParticles* Effect(StationBuild& b, const Json& effects, const char* key) {
    if (!effects.is_object() || !effects.contains(key)) return nullptr;
    auto* holder = b.MakeSprites(std::string(key) + "Effect", effects[key]);
    if (!holder) return nullptr;
    auto* particles = holder->AddComponent<WsView::EmojiParticles>();
    particles->_burstSeconds = Number(effects[key], "burst", 0, b.kind + ".effects." + key);
    return particles;
}

// The station class: its waypoint, the data set, the workstation manager's group; a service
// station its service; a station with a feature switch its mechanic.
template <typename T>
T* AddStationClass(StationBuild& b, const Json& options) {
    // The build record holds one station, which later parts cast and bind to. A second class would
    // replace it and leave earlier parts bound to the first.
    if (b.station) b.Fail("a second station class");
    if (!b.object->GetComponent<Waypoint>()) b.object->AddComponent<Waypoint>();
    auto* station = b.object->AddComponent<T>();
    station->SetDataSet(b.dataSet);
    // Whether T has this setter is decided at compile time, so one template serves stations with
    // and without a service type, and those without skip the line.
    if constexpr (requires { station->SetServiceType(b.service); }) station->SetServiceType(b.service);
    const std::string mechanic = Text(options, "mechanic", "", b.kind);
    // Naming a mechanic for a class that cannot take one is a fault in the file and throws, where
    // a service type is silently left out. Without a "mechanic" the switch is not set at all.
    if constexpr (requires { station->SetMechanicReference(ModularMechanicReference{}); }) {
        if (!mechanic.empty()) station->SetMechanicReference({St::FeatureSwitchBundle, mechanic});
    } else if (!mechanic.empty()) {
        b.Fail("a " + engine::ShortTypeName(typeid(T)) + " has no feature switch");
    }
    // Set before the station is handed to the scene and before the next part runs, since Require
    // and the views' Bind calls read it from here.
    b.station = station;
    b.shared.addStation(*b.object, station);
    return station;
}

// Wraps the template as a plain StationPart, so that a row of the table is enough to make a
// station class available to the file.
template <typename T>
StationPart StationClass() {
    return [](StationBuild& b, const Json& options) { AddStationClass<T>(b, options); };
}

// For components that need no settings: the options are ignored, so extra keys on such a part have
// no effect.
template <typename T>
StationPart Component() {
    return [](StationBuild& b, const Json&) { b.object->AddComponent<T>(); };
}

// Turns the order of the parts list into a checked rule. The cast gives null both when no station
// class has run yet and when it is another class, so either mistake stops the build with the
// needed type in the text.
template <typename TStation>
TStation* Require(StationBuild& b, const char* part) {
    auto* station = dynamic_cast<TStation*>(b.station);
    if (!station)
        b.Fail(std::string(part) + " needs a " + engine::ShortTypeName(typeid(TStation)) + " before it");
    return station;
}

// The furniture: a rounded body with the kind's emoji, the tap area over it.
void Furniture(StationBuild& b, const Json& o) {
    const auto& parts = *b.shared.parts;
    // These two values are the measure for the parts that follow: pet places, slots, shelves,
    // meters and effects are placed from them. This is why Furniture belongs ahead of those parts
    // in an entry.
    b.bodySize = Vec2(o.value("size", Json()), {2.0f, 2.0f}, b.kind + ".Furniture.size");
    b.bodyCentre = {Number(o, "centre", 0, b.kind + ".Furniture"), 0};
    auto* body = Looks::Shape(*b.object, "Body", b.bodySize,
                              parts.Color(o.value("color", Json("#E0E0CC")), b.kind + ".Furniture.color"),
                              Looks::Stations, 0);
    body->GetGameObject().SetLocalPosition({b.bodyCentre.x, 0, 0});
    if (o.contains("emoji")) {
        // The default keeps the picture inside the body: 2 by 2 gives min(1.3, 1.4, 1.4) = 1.3,
        // and a body 1 wide and 2 high gives 0.7. An "emojiSize" in the file replaces this and is
        // not limited.
        const float size = Number(o, "emojiSize", std::min({1.3f, b.bodySize.y * 0.7f, b.bodySize.x * 0.7f}),
                                  b.kind + ".Furniture");
        const auto at =
            Vec2(o.value("emojiAt", Json()), {0, b.bodySize.y * 0.5f}, b.kind + ".Furniture.emojiAt");
        Looks::Emoji(*b.object, Text(o, "emoji", "", b.kind), size, {b.bodyCentre.x + at.x, at.y, 0},
                     Looks::Stations, 1);
    }
    // A tap on what lies on the furniture (a pet on the table) is a tap on the station.
    const float tapHeight = b.bodySize.y + Number(o, "tapAbove", 0, b.kind + ".Furniture");
    // The offset is half the height, so the box always starts at the body's foot and "tapAbove"
    // extends it upwards alone: height 2 with 0.5 above gives a box 2.5 high centred at 1.25.
    Looks::TapBox(*b.object, {b.bodySize.x, tapHeight}, {b.bodyCentre.x, tapHeight / 2});
}

// Where a pet lies on a servicing station: a point on the body.
void PetContainer(StationBuild& b, const Json& o) {
    auto* container = b.object->AddComponent<St::ServicingStationPetContainer>();
    auto* place = engine::GameObject::Create("PetPlace", b.object);
    // Without "petAt" the pet lies a little above the middle: a body 2 high puts the place at y
    // 1.1. The size is read from the build record, so Furniture has to come first.
    const auto at = Vec2(o.value("petAt", Json()), {0, b.bodySize.y * 0.55f}, b.kind + ".petAt");
    place->SetLocalPosition({b.bodyCentre.x + at.x, at.y, 0});
    container->SetAttachPosition(place);
}

template <typename TView, typename TStation>
TView* AddView(StationBuild& b, const char* part) {
    // The station is checked before the view is added. The view is returned unbound on purpose:
    // callers fill its fields first and then call Bind.
    auto* station = Require<TStation>(b, part);
    auto* view = b.ViewObject().AddComponent<TView>();
    (void)station;
    return view;
}

// A service station's view with its effects; bound once the subclass has its fields.
template <typename TView>
void ServiceView(StationBuild& b, const Json& o, const char* part,
                 const std::function<void(TView&, const Json&)>& more = {}) {
    auto* view = AddView<TView, St::PetServiceStation>(b, part);
    const auto& effects = o.value("effects", Json::object());
    // Each of these fields stays null when its effect is absent from the file, so an entry lists
    // just the effects it wants.
    view->_workstationServiceParticle = Effect(b, effects, "service");
    view->_cleanedParticles = Effect(b, effects, "cleaned");
    view->_cleanStationBoosterParticles = Effect(b, effects, "cleanBooster");
    view->_workstationMaintenanceBoosterParticles = Effect(b, effects, "maintenanceBooster");
    view->_serviceFinishedParticles = Effect(b, effects, "serviceFinished");
    // The subclass adds its own fields here, between the common ones and Bind. Calling it later
    // would bind a view whose fields are still empty.
    if (more) more(*view, o);
    view->Bind(b.station);
}

template <typename TView>
StationPart PlainView() {
    // Unlike AddView, this does not check the station's class. Bind gets the station as it stands,
    // so such a view has to be listed after the station class.
    return [](StationBuild& b, const Json&) {
        auto* view = b.ViewObject().AddComponent<TView>();
        view->Bind(b.station);
    };
}

void CushionSlots(StationBuild& b, const Json& o) {
    auto* cushion = Require<St::GenericPetCushion>(b, "CushionSlots");
    (void)cushion;
    // Reuses a slot group that is already on the object, so that the slots go into that one and a
    // second group does not appear beside it.
    auto* group = b.object->GetComponent<St::GenericPetCushionSlotGroup>();
    if (!group) group = b.object->AddComponent<St::GenericPetCushionSlotGroup>();
    const int count = static_cast<int>(Number(o, "count", 4, b.kind + ".CushionSlots"));
    const float spacing = Number(o, "spacing", 0.5f, b.kind + ".CushionSlots");
    const float y = Number(o, "y", 0.3f, b.kind + ".CushionSlots");
    // "TerrariumSlot" is the one text that changes the slot class; any other text gives the plain
    // cushion slot without a fault.
    const bool terrarium = Text(o, "slot", "GenericPetCushionSlot", b.kind) == "TerrariumSlot";
    const auto& finished = o.value("finishedEffect", Json());
    const auto types = b.shared.petTypes();
    for (int k = 0; k < count; ++k) {
        auto* slotObject = engine::GameObject::Create("Slot" + std::to_string(k), b.object);
        // Centres the row on the body: 4 slots at spacing 0.5 stand at -0.75, -0.25, 0.25 and 0.75
        // from the centre, and a single slot stands on it. The tap boxes are as wide as the
        // spacing, so neighbours meet without overlapping.
        slotObject->SetLocalPosition(
            {b.bodyCentre.x + spacing * (static_cast<float>(k) - (count - 1) / 2.f), y, 0});
        St::GenericPetCushionSlot* slot = terrarium ? slotObject->AddComponent<St::TerrariumSlot>()
                                                    : slotObject->AddComponent<St::GenericPetCushionSlot>();
        slot->SetAllowedPets(types);
        // A tap on a resting pet lands on its slot: the courier fetches it from there.
        Looks::TapBox(*slotObject, {spacing, 0.9f}, {0, 0.2f});
        group->AddSlot(slot);
        auto* slotView = slotObject->AddComponent<Ws::CushionSlotView>();
        if (!finished.is_null()) {
            // With the slot as parent, the effect's "at" counts from the slot and not from the
            // body, so one entry in the file serves all slots of the row.
            auto* effect = b.MakeSprites("FinishedEffect", finished, slotObject);
            slotView->_serviceFinishedParticles = effect->AddComponent<WsView::EmojiParticles>();
            slotView->_serviceFinishedParticles->_burstSeconds =
                Number(finished, "burst", 0, b.kind + ".CushionSlots.finishedEffect");
        }
        // Bound last, when the finished effect is in place; without one in the file the field is
        // left as it was.
        slotView->Bind(slot);
    }
}

void PlayPenSlots(StationBuild& b, const Json& o) {
    Require<St::PlayPen>(b, "PlayPenSlots");
    // Unlike CushionSlots, this does not create a missing group. The file has to list
    // ObjectContainerGroup ahead of the PlayPen class, and the fault says so.
    auto* group = b.object->GetComponent<ObjectContainerGroup>();
    if (!group) b.Fail("PlayPenSlots needs the pen's ObjectContainerGroup before the PlayPen");
    const int count = static_cast<int>(Number(o, "count", 3, b.kind + ".PlayPenSlots"));
    const float spacing = Number(o, "spacing", 0.6f, b.kind + ".PlayPenSlots");
    const auto types = b.shared.petTypes();
    for (int i = 0; i < count; ++i) {
        auto* slotObject = engine::GameObject::Create("Spot" + std::to_string(i), b.object);
        // The same centred row as on the cushion: 3 spots at spacing 0.6 stand at -0.6, 0 and 0.6
        // from the body's centre.
        slotObject->SetLocalPosition({b.bodyCentre.x + spacing * (static_cast<float>(i) - (count - 1) / 2.f),
                                      Number(o, "y", 0.2f, b.kind), 0});
        auto* slot = slotObject->AddComponent<St::PlayPenPetSlot>();
        slot->SetAllowedPets(types);
        group->AddSlot(slot);
    }
    // The boxes hang on an object of their own, so they can be moved with "boxesAt" without
    // shifting the spots; by default they start 0.6 to the left of the body's centre.
    auto* boxes = engine::GameObject::Create("Boxes", b.object);
    const auto boxesAt = Vec2(o.value("boxesAt", Json()), {-0.6f, 0}, b.kind + ".PlayPenSlots.boxesAt");
    boxes->SetLocalPosition({b.bodyCentre.x + boxesAt.x, boxesAt.y, 0});
    auto* cleanup = boxes->AddComponent<PetCleanupContainerGroup>();
    cleanup->Configure({static_cast<int>(Number(o, "boxes", 3, b.kind)),
                        Number(o, "boxSpacing", 0.6f, b.kind), false, boxes, ""});
    // The static cast holds because Require has already checked, at the top of this function, that
    // the station is a PlayPen.
    static_cast<St::PlayPen*>(b.station)->SetCleanupContainerGroup(cleanup);
}

void Line(StationBuild& b, const Json&) {
    auto* shop = Require<St::ShopStation>(b, "Line");
    auto* queue = engine::GameObject::Create("Line", b.object)->AddComponent<St::PetShopQueue>();
    // The waypoint is looked up by the station's name, and the queue gets it as both ends, so its
    // start and its end are the same point.
    auto* point = b.shared.waypoint(b.name);
    queue->SetEnds(point, point);
    shop->SetQueue(queue);
}

void Gloves(StationBuild& b, const Json& o) {
    auto* locker = Require<St::UtilityLocker>(b, "ReptileGloves");
    // The gloves come from the shared build data and are not made here; this part sets them up and
    // hands them to the locker.
    auto* gloves = b.shared.gloves();
    gloves->SetReptileType(b.shared.petType(Text(o, "petType", "Reptile", b.kind)));
    const std::string emoji = Text(o, "emoji", "hand", b.kind);
    // The factory is kept and may run after this function has returned, so it takes the emoji by
    // value; a reference to the local text would dangle. It builds a new picture under whatever
    // parent it is given and returns it.
    gloves->SetEquipmentSlots({{b.shared.handSlot(), [emoji](engine::GameObject* parent) {
                                    auto* view = engine::GameObject::Create("Gloves", parent);
                                    Looks::Emoji(*view, emoji, 0.5f, {0.3f, 0.6f, 0}, Looks::Pets, 20);
                                    return view;
                                }}});
    locker->SetEquipment(gloves);
}

void Cleanables(StationBuild& b, const Json& o) {
    auto* view = b.ViewObject().AddComponent<WsView::CleanableView>();
    const auto& dirt = o.value("dirt", Json());
    view->_dirtView = b.MakeSprites("Dirt", dirt);
    // The dirt pictures made in this function start hidden, whatever "active" says in their
    // entries; from then on the view decides when to show them.
    if (view->_dirtView) view->_dirtView->SetActive(false);
    const auto& levels = o.value("dirtyLevels", Json::array());
    for (size_t i = 0; i < levels.size(); ++i) {
        auto* level = b.MakeSprites("DirtyLevel" + std::to_string(i), levels[i]);
        level->SetActive(false);
        // The position in the list is the position in the file, so reordering "dirtyLevels"
        // changes which picture stands for which step.
        view->_dirtyLevels.push_back(level);
    }
    const auto& addonDirt = o.value("addonDirt", Json::array());
    for (size_t i = 0; i < addonDirt.size(); ++i) {
        auto* object = b.MakeSprites("AddonDirt" + std::to_string(i), addonDirt[i]);
        object->SetActive(false);
        // Add-on dirt carries its own level number, 1 if none is given, and so does not depend on
        // its place in the list as the dirty levels do.
        view->_addonDirt.push_back({object, static_cast<int>(Number(addonDirt[i], "level", 1, b.kind))});
    }
    // The station is checked and bound at the end, once the lists are filled. A wrong or missing
    // station class is therefore reported after the pictures were made, and still ends the build.
    view->Bind(Require<St::PetServiceStation>(b, "CleanableView"));
}

void Refillables(StationBuild& b, const Json& o) {
    auto* shop = Require<St::ShopStation>(b, "RefillableView");
    auto* view = b.ViewObject().AddComponent<WsView::RefillableView>();
    view->_dirtView = b.MakeSprites("Empty", o.value("empty", Json()));
    if (view->_dirtView) view->_dirtView->SetActive(false);
    const auto& shelves = o.value("shelves", Json::array());
    for (size_t i = 0; i < shelves.size(); ++i) {
        const std::string where = b.kind + ".RefillableView.shelves[" + std::to_string(i) + "]";
        const auto& shelf = shelves[i];
        const auto& pictures = shelf.value("pictures", Json::array());
        // An empty list is refused because the first picture is used below as the one the shelf
        // starts with.
        if (!pictures.is_array() || pictures.empty()) b.Fail(where + ": needs pictures");
        std::vector<engine::SpritePtr> sprites;
        for (const auto& picture : pictures)
            sprites.push_back(engine::EmojiSprites::Get(picture.get<std::string>()));
        // A shelf without "at" stands on the top edge of the body. It draws at order 2, above the
        // body at 0 and the furniture's emoji at 1.
        const auto at = Vec2(shelf.value("at", Json()), {0, b.bodySize.y}, where + ".at");
        auto* renderer =
            Looks::Emoji(b.ViewObject(), pictures[0].get<std::string>(), Number(shelf, "size", 0.45f, where),
                         {b.bodyCentre.x + at.x, at.y, 0}, Looks::Stations, 2, "Shelf" + std::to_string(i));
        // The renderer already shows the first picture, and the list holds that one too, so index
        // 0 is the starting look and the others follow in file order.
        view->_refillableSprites.push_back({renderer, std::move(sprites)});
    }
    view->Bind(shop);
}

void Addons(StationBuild& b, const Json& o) {
    auto* addons =
        engine::GameObject::Create("Addons", &b.ViewObject())->AddComponent<Ws::WorkstationAddons>();
    const auto& levels = o.value("levels", Json::array());
    for (size_t i = 0; i < levels.size(); ++i) {
        Ws::AddonList list;
        // A null level still adds an empty list, so that the index stays the level: [null, {...}]
        // gives nothing at index 0 and one object at index 1. Skipping the null would shift the
        // later levels down.
        if (!levels[i].is_null()) {
            auto* object = b.MakeSprites("Level" + std::to_string(i), levels[i], &addons->GetGameObject());
            // MakeSprites leaves out the body's centre when it is given a parent, so it is added
            // here; centre 0.5 and "at" 0.2 end at 0.7.
            object->SetLocalPosition(object->LocalPosition() + engine::Vector3{b.bodyCentre.x, 0, 0});
            list.Addons.push_back(object);
        }
        addons->_addonList.push_back(std::move(list));
    }
}

// The station's card: on the popup canvas, shown by a tap the tooltip selector hands to the
// station's object (a tooltip forwarder sits beside the tap area).
void Tooltip(StationBuild& b, const Json&) {
    // Looks for the view among the components earlier parts put on the View child, so this part
    // has to come after the station's view.
    auto* view = b.ViewObject().GetComponent<WsView::WorkstationView>();
    if (!view) b.Fail("WorkstationTooltip needs the station's view before it");
    // Without a popup canvas the station simply has no card. The check comes after the one for the
    // view, so a wrong order in the file is reported with or without a canvas.
    if (!b.shared.popups) return;
    auto* tooltip = UI::WorkstationTooltip::Create(&b.shared.popups->GetGameObject(), b.object);
    tooltip->GetGameObject().SetName("WorkstationTooltip_" + b.name);
    // The view and the tap receiver are given the same card, so what the view puts on it is what a
    // tap brings up.
    view->_tooltip = tooltip;
    auto* receiver = b.object->AddComponent<Voredude::UI::TooltipCallbackReceiver>();
    receiver->_tooltip = tooltip;
}

void ShowerView(StationBuild& b, const Json& o) {
    b.ViewObject().AddComponent<WsView::ShowerStationSoundEffects>();
    // The callback may hold the build record by reference because ServiceView calls it before
    // returning and does not keep it.
    ServiceView<WsView::ShowerStationView>(
        b, o, "ShowerStationView", [&b](WsView::ShowerStationView& v, const Json& o) {
            const auto& effects = o.value("effects", Json::object());
            v._defaultServiceParticles = Effect(b, effects, "foam");
            v._dryingParticles = Effect(b, effects, "drying");
            const auto& breeds = effects.value("breeds", Json::object());
            for (const auto& [breed, entry] : breeds.items()) {
                // The keys under "breeds" must be known breeds. A misspelt one stops the build,
                // where it would otherwise be foam that no pet ever matches.
                auto* found = Pets::PetBreedProvider::GetBreed(breed);
                if (!found) b.Fail("ShowerStationView: no breed '" + breed + "'");
                auto* holder = b.MakeSprites("Foam_" + breed, entry);
                v._breedServiceParticles.push_back({found, holder->AddComponent<WsView::EmojiParticles>()});
            }
        });
}

void SurgeryView(StationBuild& b, const Json& o, bool capital) {
    b.ViewObject().AddComponent<SurgeryStationSoundEffects>();
    // One callback fills both surgery views: the capital view derives from the plain one, so the
    // common fields are set through the base and "capital" guards the rest. It refers to the build
    // record, which outlives it because ServiceView runs it at once.
    auto more = [&b, capital](WsView::SurgeryStationView& v, const Json& o) {
        const auto& effects = o.value("effects", Json::object());
        v._recuperationParticles = Effect(b, effects, "recuperation");
        if (o.contains("meter")) {
            const auto& m = o["meter"];
            const auto at = Vec2(m.value("at", Json()), {0, b.bodySize.y + 0.2f}, b.kind + ".meter.at");
            const float width = Number(m, "width", 1.2f, b.kind + ".meter");
            auto* meterObject = engine::GameObject::Create("RecoveryMeter", &b.ViewObject());
            meterObject->SetLocalPosition({b.bodyCentre.x + at.x, at.y, 0});
            Looks::Shape(*meterObject, "Back", {width + 0.1f, 0.22f}, {0.20f, 0.25f, 0.28f, 1},
                         Looks::Effects, 40, {0.5f, 0.5f});
            auto* fill = Looks::Shape(*meterObject, "Fill", {width, 0.14f}, {0.36f, 0.80f, 0.45f, 1},
                                      Looks::Effects, 41, {0, 0.5f});
            // The fill's pivot is its left end, so moving it by half the width centres the full
            // bar: width 1.2 runs from -0.6 to 0.6. The back is 0.1 wider, which leaves a rim of
            // 0.05 at each end, and a shrinking fill stays fixed on the left.
            fill->GetGameObject().SetLocalPosition({-width / 2, 0, 0});
            auto* meter = meterObject->AddComponent<WsView::TaskProgressMeter>();
            meter->_fill = fill;
            meter->_fillWidth = width;
            // The meter starts hidden, and its width is stored beside the fill as the length that
            // stands for a full bar.
            meterObject->SetActive(false);
            v._taskMeter = meter;
        }
        if (capital) {
            // Valid because the same flag picks the view class below: with "capital" set,
            // ServiceView has created a SurgeryStationCapitalView.
            auto& capitalView = static_cast<WsView::SurgeryStationCapitalView&>(v);
            if (o.contains("curtain")) {
                auto* curtain = b.MakeSprites("Curtain", o["curtain"]);
                capitalView._curtainTransform = curtain;
            }
        }
    };
    if (capital)
        ServiceView<WsView::SurgeryStationCapitalView>(b, o, "SurgeryStationCapitalView",
                                                       [more](auto& v, const Json& o) { more(v, o); });
    else
        ServiceView<WsView::SurgeryStationView>(b, o, "SurgeryStationView",
                                                [more](auto& v, const Json& o) { more(v, o); });
}

void LockerView(StationBuild& b, const Json& o) {
    auto* view = AddView<WsView::UtilityLockerView, St::UtilityLocker>(b, "UtilityLockerView");
    // Both effects may be missing; the view is bound afterwards with whatever was found, in the
    // same order as the service views.
    const auto& effects = o.value("effects", Json::object());
    view->_equippingParticles = Effect(b, effects, "equipping");
    view->_equipEndParticles = Effect(b, effects, "equipped");
    view->Bind(b.station);
}

void ShopStationView(StationBuild& b, const Json& o) {
    auto* view = AddView<WsView::ShopView, St::ShopStation>(b, "ShopView");
    // The temporary object from value() lives until this call ends, and Effect copies what it
    // needs into the scene, so nothing refers to it later.
    view->_workstationMaintenanceBoosterParticles =
        Effect(b, o.value("effects", Json::object()), "maintenanceBooster");
    view->Bind(b.station);
}

void PenView(StationBuild& b, const Json& o, bool capital) {
    b.ViewObject().AddComponent<WsView::PlayPenSoundEffects>();
    // The plain view has no fields to fill, so a "door" in its options is ignored; the capital
    // view takes one if it is given.
    if (!capital) {
        AddView<WsView::PlayPenView, St::PlayPen>(b, "PlayPenView")->Bind(b.station);
        return;
    }
    auto* view = AddView<WsView::PlayPenViewCapital, St::PlayPen>(b, "PlayPenViewCapital");
    if (o.contains("door")) view->_doorTransform = b.MakeSprites("Door", o["door"]);
    view->Bind(b.station);
}

void TerrariumStationView(StationBuild& b, const Json& o) {
    auto* view = AddView<WsView::TerrariumView, St::Terrarium>(b, "TerrariumView");
    if (o.contains("smallDoor")) view->smallDoor = b.MakeSprites("SmallDoor", o["smallDoor"]);
    if (o.contains("bigDoor")) view->bigDoor = b.MakeSprites("BigDoor", o["bigDoor"]);
    // The small door starts hidden unless the file says "smallDoorShown": true. This overrides an
    // "active": true in the door's own entry, while the big door keeps the state its entry gives
    // it.
    if (view->smallDoor && o.value("smallDoorShown", false) == false) view->smallDoor->SetActive(false);
    view->Bind(b.station);
}

}  // namespace

// The keys are the vocabulary of the file: FromJson refuses a station part that has no row here,
// so a new part is usable once it is added to this table. A row may point to the same function as
// another, as the two surgery views and the two pen views do with a different flag.
const std::map<std::string, StationPart>& StationParts() {
    static const std::map<std::string, StationPart> table{
        {"Furniture", Furniture},
        // Station classes.
        {"PlayPen", StationClass<St::PlayPen>()},
        {"GroomingStation", StationClass<St::GroomingStation>()},
        {"ShowerStation", StationClass<St::ShowerStation>()},
        {"EstheticsStation", StationClass<St::EstheticsStation>()},
        {"Clinic", StationClass<St::Clinic>()},
        {"SurgeryStation", StationClass<St::SurgeryStation>()},
        {"BiscuitStation", StationClass<St::BiscuitStation>()},
        {"BirdseedStation", StationClass<St::BirdseedStation>()},
        {"GenericPetCushion", StationClass<St::GenericPetCushion>()},
        {"Terrarium", StationClass<St::Terrarium>()},
        {"UtilityLocker", StationClass<St::UtilityLocker>()},
        {"ShopStation", StationClass<St::ShopStation>()},
        // Their parts.
        {"Cleanable", Component<Ws::Cleanable>()},
        {"CleanableGrooming", Component<Ws::CleanableGrooming>()},
        {"CleanableShower", Component<Ws::CleanableShower>()},
        {"CleanableEsthetics", Component<Ws::CleanableEsthetics>()},
        {"Sterilizable", Component<Ws::Sterilizable>()},
        {"ServicingStationPetContainer", PetContainer},
        {"RecuperationTable", Component<St::RecuperationTable>()},
        {"ObjectContainerGroup", Component<ObjectContainerGroup>()},
        {"CushionSlots", CushionSlots},
        {"PlayPenSlots", PlayPenSlots},
        {"Line", Line},
        {"ReptileGloves", Gloves},
        // Views, with their effects and sounds.
        {"GroomingView",
         [](StationBuild& b, const Json& o) { ServiceView<WsView::GroomingView>(b, o, "GroomingView"); }},
        {"ClinicView",
         [](StationBuild& b, const Json& o) { ServiceView<WsView::ClinicView>(b, o, "ClinicView"); }},
        {"EstheticsView",
         [](StationBuild& b, const Json& o) { ServiceView<WsView::EstheticsView>(b, o, "EstheticsView"); }},
        {"ShowerStationView", ShowerView},
        {"SurgeryStationView", [](StationBuild& b, const Json& o) { SurgeryView(b, o, false); }},
        {"SurgeryStationCapitalView", [](StationBuild& b, const Json& o) { SurgeryView(b, o, true); }},
        {"UtilityLockerView", LockerView},
        {"ShopView", ShopStationView},
        {"PlayPenView", [](StationBuild& b, const Json& o) { PenView(b, o, false); }},
        {"PlayPenViewCapital", [](StationBuild& b, const Json& o) { PenView(b, o, true); }},
        {"TerrariumView", TerrariumStationView},
        {"CushionView", PlainView<WsView::CushionView>()},
        {"BiscuitStationView", PlainView<Voredude::Gameplay::BiscuitStationView>()},
        {"BirdseedStationView", PlainView<Voredude::Gameplay::BirdseedStationView>()},
        {"NewReceptionView", PlainView<WsView::NewReceptionView>()},
        {"CleanableView", Cleanables},
        {"RefillableView", Refillables},
        {"WorkstationAddons", Addons},
        {"WorkstationTooltip", Tooltip},
    };
    return table;
}

void BuildStation(StationBuild& b) {
    const auto* entry = b.shared.parts->Station(b.kind);
    if (!entry) b.Fail("no entry in " + b.shared.parts->Source());
    // The parts are an array, so they run in the order written, and that order matters: in general
    // furniture first, then the components a class expects, the class, its slots, its views and
    // last the tooltip.
    for (const auto& part : (*entry)["parts"]) {
        const std::string name = part["part"].get<std::string>();
        // The name was looked up in this same table when the file was read, so at() finds it. A
        // part that throws leaves what earlier parts have built for the caller to clear away.
        StationParts().at(name)(b, part);
    }
    // Checked at the end because parts such as Furniture and the plain views do not ask for a
    // station class; an entry made of those alone would otherwise pass as a station that cannot
    // work.
    if (!b.station) b.Fail("its parts add no station class");
}

// --- Characters.

namespace {

void TapArea(CharacterBuild& c, const Json& o) {
    // Any collider already on the object counts, including the circle that PetEscapes adds, so a
    // pet that should get this box has to list TapArea before PetEscapes. The default box, 1.1 by
    // 1.5 centred at 0.75, reaches from the character's point up to 1.5.
    if (c.object->GetComponent<engine::Collider2D>()) return;
    Looks::TapBox(*c.object, Vec2(o.value("size", Json()), {1.1f, 1.5f}, c.kind + ".TapArea.size"),
                  Vec2(o.value("offset", Json()), {0, 0.75f}, c.kind + ".TapArea.offset"));
}

// Reads the list of popups an entry wants and refuses a name the character does not offer. An
// entry that is no text turns into an empty name and is refused in the same way. Callers use the
// result to decide whether the view gets the popup canvas.
std::vector<std::string> Popups(const CharacterBuild& c, const Json& o,
                                const std::vector<std::string>& known) {
    std::vector<std::string> popups;
    for (const auto& popup : o.value("popups", Json::array())) {
        const std::string name = popup.is_string() ? popup.get<std::string>() : "";
        if (std::find(known.begin(), known.end(), name) == known.end())
            throw LevelSceneError("[LevelScene] " + c.shared.parts->Source() + ": " + c.kind +
                                  ": no popup '" + name + "'");
        popups.push_back(name);
    }
    return popups;
}

// The figure's size and the layer it draws on while no surface overrides it.
void Scale(engine::GameObject* figure, const Json& o) {
    // Read before the test for a figure, so a scale that is no number is reported even when there
    // is nothing to scale.
    const float scale = Number(o, "figureScale", 1, "figureScale");
    if (!figure) return;
    figure->SetLocalScale({scale, scale, 1});
    // A figure without a sorting group keeps the layers of its own renderers; "sortingLayer" has
    // no effect on it.
    if (auto* group = figure->GetComponent<engine::SortingGroup>())
        group->SetSortingLayerName(Text(o, "sortingLayer", Looks::Characters, "sortingLayer"));
}

// Where the popups float over the character: "popupOffset" above its point, world units.
void PopupOffset(engine::GameObject& popup, const Json& o, const std::string& kind) {
    // Without the key the anchor keeps the offset it was created with. A popup without an anchor
    // is left alone, so this is harmless for those that do not follow a character.
    if (!o.contains("popupOffset")) return;
    auto* anchor = popup.GetComponent<Clients::View::PopupAnchor>();
    if (!anchor) return;
    const auto offset = Vec2(o["popupOffset"], {0, 0}, kind + ".popupOffset");
    anchor->_offset = {offset.x, offset.y, 0};
}

void ClientFigure(CharacterBuild& c, const Json& o) {
    // Character parts test which kind of character the build holds and do nothing for another
    // kind, so a part listed under the wrong character adds no figure.
    if (!c.client) return;
    auto popups = Popups(c, o, {"ClientPatienceMeter"});
    // A null canvas is the way to create the view without popups, so an entry that lists none gets
    // a client without a patience meter even when the shop has a canvas.
    auto* view = Clients::View::ClientView::Create(c.client, popups.empty() ? nullptr : c.shared.popups);
    if (!view) return;
    Scale(c.object->Find("ClientModel"), o);
    if (view->_patienceMeter) PopupOffset(view->_patienceMeter->GetGameObject(), o, c.kind);
}

void PetFigure(CharacterBuild& c, const Json& o) {
    if (!c.pet) return;
    auto popups = Popups(c, o, {"PetPatienceMeter", "ServiceView"});
    // The view takes one canvas for both popups, so there is no way to create just one of them.
    // Listing one alone is refused, since it would bring the other along.
    if (!popups.empty() && popups.size() != 2)
        throw LevelSceneError("[LevelScene] " + c.shared.parts->Source() + ": " + c.kind +
                              ": the pet's meter and service popup come together");
    // The layer goes in at creation here, while clients and workers have it set on the figure's
    // sorting group afterwards by Scale. The default is the pets' layer.
    if (auto* view = Pets::View::PetView::Create(c.pet, popups.empty() ? nullptr : c.shared.popups,
                                                 Text(o, "sortingLayer", Looks::Pets, "sortingLayer"))) {
        const float scale = Number(o, "figureScale", 1, "figureScale");
        view->GetGameObject().SetLocalScale({scale, scale, 1});
        if (view->_patienceMeter) PopupOffset(view->_patienceMeter->GetGameObject(), o, c.kind);
    }
}

// What an escaping pet needs of the scene: its footprint (the circle that keeps released and
// escaping pets from standing on each other) and the station classes a dog may settle on.
void PetEscapes(CharacterBuild& c, const Json& o) {
    if (!c.pet) return;
    // The solver and the finder below are expected on the pet already; this part just equips them,
    // and a pet without one skips that half.
    if (auto* solver = c.object->GetComponent<Pets::PetPositionSolver>()) {
        auto* footprint = c.object->AddComponent<engine::CircleCollider2D>();
        footprint->SetRadius(Number(o, "footprint", 0.3f, c.kind + ".PetEscapes.footprint"));
        footprint->SetIsTrigger(true);
        footprint->SetLayer(Looks::TapLayer);
        solver->SetCollider(footprint);
        // The solver looks on the layer the footprint was put on one step before. The two must be
        // changed together, or pets would no longer find each other's circles.
        solver->SetPetLayer(engine::LayerBit(Looks::TapLayer));
    }
    if (auto* finder = c.object->GetComponent<Pets::Escape::NearbyStationFinder>()) {
        std::vector<std::string> classes;
        for (const auto& name : o.value("stationsToOccupy", Json::array())) {
            // The classes are given by name, so each is checked against the type registry; a
            // misspelt name stops the build instead of being a station no dog ever settles on.
            if (!name.is_string() || !engine::TypeRegistry::Global().Find(name.get<std::string>()))
                throw LevelSceneError("[LevelScene] " + c.shared.parts->Source() + ": " + c.kind +
                                      ": no station class '" + name.dump() + "' to occupy");
            classes.push_back(name.get<std::string>());
        }
        // The list is set even when the key is missing, so an entry without "stationsToOccupy"
        // leaves the finder with an empty list.
        finder->SetStationsToOccupy(std::move(classes));
    }
}

template <typename TView>
void WorkerFigure(CharacterBuild& c, const Json& o) {
    if (!c.worker) return;
    std::vector<std::string> skins;
    for (const auto& skin : o.value("skins", Json::array())) skins.push_back(skin.get<std::string>());
    auto popups = Popups(c, o, {"ConfusionFeedback"});
    // Create chooses the view's class from the worker; TView is what the entry claims it to be.
    auto* view =
        Workers::View::WorkerView::Create(c.worker, skins, popups.empty() ? nullptr : c.shared.popups);
    // The cast is a check and makes nothing. It fails for a null view as well, so the lines below
    // can use the view without testing it.
    if (!dynamic_cast<TView*>(view))
        throw LevelSceneError("[LevelScene] " + c.shared.parts->Source() + ": " + c.kind +
                              ": the worker's view is not a " + engine::ShortTypeName(typeid(TView)));
    Scale(view->GetGameObject().Find("Figure"), o);
    if (view->_confusionFeedback) PopupOffset(view->_confusionFeedback->GetGameObject(), o, c.kind);
}

void TaskProgress(CharacterBuild& c, const Json& o) {
    // A missing view is a fault here, because the progress bar is useless without a view that
    // drives it. SpeedBooster, which is decoration, just leaves in the same case.
    auto* view = c.object->GetComponentInChildren<Workers::View::WorkerView>(true);
    if (!view)
        throw LevelSceneError("[LevelScene] " + c.kind +
                              ": TaskProgressView needs the worker's view before it");
    const auto at = Vec2(o.value("at", Json()), {0, 2.0f}, c.kind + ".TaskProgressView.at");
    const float width = Number(o, "width", 1.0f, c.kind + ".TaskProgressView");
    auto* object = engine::GameObject::Create("TaskProgress", c.object);
    object->SetLocalPosition({at.x, at.y, 0});
    Looks::Shape(*object, "Back", {width + 0.12f, 0.24f}, {0.16f, 0.20f, 0.22f, 0.95f}, Looks::Effects, 40,
                 {0.5f, 0.5f});
    auto* fill = Looks::Shape(*object, "Fill", {width, 0.14f}, {0.98f, 0.80f, 0.25f, 1}, Looks::Effects, 41,
                              {0, 0.5f});
    // The same layout as the recovery meter: the fill starts at its left end, so width 1 runs from
    // -0.5 to 0.5 over a back 1.12 wide.
    fill->GetGameObject().SetLocalPosition({-width / 2, 0, 0});
    auto* meter = object->AddComponent<Workstations::View::TaskProgressMeter>();
    meter->_fill = fill;
    meter->_fillWidth = width;
    auto* progress = object->AddComponent<Workers::View::TaskProgressView>();
    progress->_progressMeter = meter;
    // Hidden before the view gets hold of it, so the bar does not show until there is a task to
    // report.
    progress->Hide();
    view->_taskView = progress;
}

void OrderBadges(CharacterBuild& c, const Json& o) {
    // The badges live on the popup canvas, so without one the worker gets none, and no fault is
    // raised.
    if (!c.worker || !c.shared.popups) return;
    // The list hangs under the canvas and not under the worker, so it carries the worker's name to
    // tell the lists of several workers apart.
    auto* object = engine::GameObject::Create("WorkerOrderListView_" + c.object->Name(),
                                              &c.shared.popups->GetGameObject());
    auto* list = object->AddComponent<Workers::View::WorkerOrderListView>();
    list->_canvasRoot = object;
    list->_badgeColor =
        c.shared.parts->Color(o.value("color", Json("#2F6F73")), c.kind + ".WorkerOrderListView.color");
    list->_groupTemplateOffset = Number(o, "offset", 0.25f, c.kind + ".WorkerOrderListView");
    list->_prewarm = o.value("prewarm", true);
    // Bound after the colour, offset and prewarm settings, so that they are in place when the list
    // starts to work for the worker.
    list->Bind(c.worker);
}

void SpeedBooster(CharacterBuild& c, const Json& o) {
    auto* view = c.object->GetComponentInChildren<Workers::View::WorkerView>(true);
    if (!view) return;
    auto* object = engine::GameObject::Create("SpeedBoosterParticles", c.object);
    const auto at = Vec2(o.value("at", Json()), {-0.5f, 0.4f}, c.kind + ".SpeedBoosterParticles.at");
    object->SetLocalPosition({at.x, at.y, 0});
    Looks::Emoji(*object, Text(o, "emoji", "lightning", c.kind), Number(o, "size", 0.5f, c.kind), {0, 0, 0},
                 Looks::Effects, 30);
    // Switched off until the view shows it. If the view is neither of the two classes below,
    // nothing refers to the object and it stays hidden.
    object->SetActive(false);
    if (auto* courier = dynamic_cast<Workers::View::CourierView*>(view))
        courier->_speedBoosterParticles = object;
    if (auto* receptionist = dynamic_cast<Workers::View::ReceptionistView*>(view))
        receptionist->_speedBoosterParticles = object;
}

// A speech bubble over the character on the map with a line of its talk, shown by a tap on it
// (its tap area).
void FlavourTexts(CharacterBuild& c, const Json&) {
    if (!c.shared.popups) return;
    // The lines are loaded when the first character with a canvas needs them and are then shared
    // by all later ones, across shops too, for as long as the program runs.
    static const auto data = Idle::FlavourTextData::Load();
    Idle::FlavourTextComponent::Create(&c.shared.popups->GetGameObject(), c.object, data);
}

}  // namespace

// The counterpart of StationParts for characters; FromJson checks character entries against it.
// The two worker views are one function with a different expected class, so another kind of worker
// view needs a row and no new code.
const std::map<std::string, CharacterPart>& CharacterParts() {
    static const std::map<std::string, CharacterPart> table{
        {"ClientView", ClientFigure},
        {"PetView", PetFigure},
        {"CourierView", WorkerFigure<Workers::View::CourierView>},
        {"ReceptionistView", WorkerFigure<Workers::View::ReceptionistView>},
        {"TaskProgressView", TaskProgress},
        {"WorkerOrderListView", OrderBadges},
        {"SpeedBoosterParticles", SpeedBooster},
        {"TapArea", TapArea},
        {"FlavourTexts", FlavourTexts},
        {"PetEscapes", PetEscapes},
    };
    return table;
}

// Runs the parts in file order, with names that were checked on reading. There is no final check
// as in BuildStation: an entry with an empty list is accepted and leaves the character as it came.
void BuildCharacter(CharacterBuild& c) {
    const auto* entry = c.shared.parts->Character(c.kind);
    if (!entry)
        throw LevelSceneError("[LevelScene] " + c.shared.parts->Source() + ": no character '" + c.kind + "'");
    for (const auto& part : (*entry)["parts"]) CharacterParts().at(part["part"].get<std::string>())(c, part);
}

}  // namespace Voredude::Gameplay::Scene
