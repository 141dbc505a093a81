/*
 * Turns designer JSON into surfaces and waypoints, then into scene objects, stopping at the first
 * bad field. LoadFile parses the text, Parse checks the document and fills a NavigationData, and
 * Build uses that data up, so no scene object exists until the whole document has passed. One
 * Reader carries the source name through the checks. The field path is passed down and extended at
 * each level, so an error can name a place such as surfaces[2].cost.
 */
#include "core/navigation/NavigationLoader.h"

#include <fstream>
#include <initializer_list>

#include "core/navigation/NavigationSystem.h"
#include "core/navigation/SurfaceKinds.h"
#include "core/navigation/Waypoint.h"
#include "engine/scene/GameObject.h"

namespace Voredude::Navigation {

using nlohmann::json;

namespace {

// The typed getters, from Vector to Text, check the JSON type before converting and leave through
// Fail on a mismatch, so a caller that gets a value back can use it unchecked. Nothing is coerced:
// the string "5" is not a number, and 1 is not a boolean.
class Reader {
public:
    explicit Reader(const std::string& source) : source_(source) {}

    // Being noreturn, it lets callers use a pointer or value right after the failed-check line
    // without an else branch.
    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
        throw NavigationLoadError(source_ + ": " + field + ": " + problem);
    }

    void RequireObject(const json& value, const std::string& field) const {
        if (!value.is_object()) Fail(field, "expected an object");
    }

    // Catches misspelt optional keys. Without it "canwalk" would count as an absent "canWalk" and
    // the surface would quietly keep its default. Call RequireObject first, because iterator keys
    // exist only for objects.
    void AllowOnly(const json& object, const std::string& field,
                   std::initializer_list<const char*> keys) const {
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool known = false;
            for (const char* key : keys) known = known || it.key() == key;
            if (!known) Fail(Join(field, it.key()), "unknown field");
        }
    }

    // Null means the key is absent. A key written with a JSON null is still found, so the typed
    // getters then reject it as the wrong type. The pointer leads into the document and lasts only
    // as long as that does.
    const json* Find(const json& object, const char* key) const {
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }

    const json& Require(const json& object, const std::string& field, const char* key) const {
        const json* value = Find(object, key);
        if (!value) Fail(Join(field, key), "missing");
        return *value;
    }

    // The third number is optional and z stays 0 without it: [1, 2] gives (1, 2, 0).
    engine::Vector3 Vector(const json& value, const std::string& field) const {
        if (!value.is_array() || value.size() < 2 || value.size() > 3) {
            Fail(field, "expected an array of 2 or 3 numbers");
        }
        float c[3] = {0, 0, 0};
        for (size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_number()) Fail(field, "expected an array of 2 or 3 numbers");
            c[i] = value[i].get<float>();
        }
        return {c[0], c[1], c[2]};
    }

    float Number(const json& value, const std::string& field) const {
        if (!value.is_number()) Fail(field, "expected a number");
        return value.get<float>();
    }

    // Looks at how the number is written: 3 passes, while 3.0 is stored as a floating-point value
    // and fails.
    int Integer(const json& value, const std::string& field) const {
        if (!value.is_number_integer()) Fail(field, "expected an integer");
        return value.get<int>();
    }

    bool Boolean(const json& value, const std::string& field) const {
        if (!value.is_boolean()) Fail(field, "expected true or false");
        return value.get<bool>();
    }

    std::string Text(const json& value, const std::string& field) const {
        if (!value.is_string()) Fail(field, "expected a string");
        return value.get<std::string>();
    }

    // An empty field stands for the top of the document, so "" with "surfaces" gives "surfaces",
    // while "surfaces[2]" with "cost" gives "surfaces[2].cost".
    static std::string Join(const std::string& field, const std::string& key) {
        return field.empty() ? key : field + "." + key;
    }
    static std::string Index(const std::string& field, size_t index) {
        return field + "[" + std::to_string(index) + "]";
    }

private:
    // A reference, not a copy: the string must outlive the Reader. Parse meets this by keeping its
    // Reader local.
    const std::string& source_;
};

// Only kind, start and end are required; an absent optional key skips its setter, so the new
// surface keeps the value it was created with. The kind is read first because it decides which
// class the later setters work on.
std::unique_ptr<Surface> ReadSurface(const Reader& r, const json& entry, const std::string& field) {
    r.RequireObject(entry, field);
    r.AllowOnly(entry, field,
                {"id", "kind", "cost", "sortingLayer", "start", "end", "canWalk", "sortingLayerOverrides",
                 "automatic"});
    std::string kind = r.Text(r.Require(entry, field, "kind"), Reader::Join(field, "kind"));
    auto surface = SurfaceKinds::Create(kind);
    if (!surface)
        r.Fail(Reader::Join(field, "kind"),
               "unknown surface kind '" + kind + "' (known: " + SurfaceKinds::KnownNames() + ")");

    if (const json* id = r.Find(entry, "id")) surface->SetID(r.Integer(*id, Reader::Join(field, "id")));
    if (const json* cost = r.Find(entry, "cost")) {
        float value = r.Number(*cost, Reader::Join(field, "cost"));
        // Costs weight the length walked; a negative one would make the cheapest route meaningless.
        if (value < 0) r.Fail(Reader::Join(field, "cost"), "must not be negative");
        surface->SetCost(value);
    }
    if (const json* layer = r.Find(entry, "sortingLayer")) {
        surface->SetSortingLayer(r.Text(*layer, Reader::Join(field, "sortingLayer")));
    }
    surface->SetStartPosition(r.Vector(r.Require(entry, field, "start"), Reader::Join(field, "start")));
    surface->SetEndPosition(r.Vector(r.Require(entry, field, "end"), Reader::Join(field, "end")));
    if (const json* canWalk = r.Find(entry, "canWalk")) {
        surface->SetCanWalk(r.Boolean(*canWalk, Reader::Join(field, "canWalk")));
    }
    // Only an elevator can store this flag. On other kinds the cast gives null: true is an error
    // there, while false is accepted and changes nothing.
    if (const json* automatic = r.Find(entry, "automatic")) {
        bool value = r.Boolean(*automatic, Reader::Join(field, "automatic"));
        auto* elevator = dynamic_cast<ElevatorSurface*>(surface.get());
        if (elevator) {
            elevator->SetIsAutomatic(value);
        } else if (value) {
            r.Fail(Reader::Join(field, "automatic"), "only an ElevatorSurface can be automatic");
        }
    }
    if (const json* overrides = r.Find(entry, "sortingLayerOverrides")) {
        const std::string overridesField = Reader::Join(field, "sortingLayerOverrides");
        if (!overrides->is_array()) r.Fail(overridesField, "expected an array");
        // Overrides are added in file order. The index goes into the field path, so a bad second
        // entry is reported under sortingLayerOverrides[1].
        for (size_t i = 0; i < overrides->size(); ++i) {
            const std::string itemField = Reader::Index(overridesField, i);
            const json& item = (*overrides)[i];
            r.RequireObject(item, itemField);
            r.AllowOnly(item, itemField, {"layer", "entity"});
            std::string layer = r.Text(r.Require(item, itemField, "layer"), Reader::Join(itemField, "layer"));
            std::string entity =
                r.Text(r.Require(item, itemField, "entity"), Reader::Join(itemField, "entity"));
            auto type = PathOverrideEntities::Find(entity);
            if (!type) r.Fail(Reader::Join(itemField, "entity"), "unknown character class '" + entity + "'");
            surface->AddSortingLayerOverride({std::move(layer), *type});
        }
    }
    return surface;
}

}  // namespace

// The surfaces key must be present but its array may be empty; waypoints may be left out. When an
// entry fails, the exception destroys the partly filled data together with the surfaces it already
// owns.
NavigationData NavigationLoader::Parse(const json& document, const std::string& source) {
    Reader r(source);
    r.RequireObject(document, "(document)");
    // The empty field makes Join report top-level keys by their bare names.
    r.AllowOnly(document, "", {"surfaces", "waypoints"});
    NavigationData data;
    const json& surfaces = r.Require(document, "", "surfaces");
    if (!surfaces.is_array()) r.Fail("surfaces", "expected an array");
    for (size_t i = 0; i < surfaces.size(); ++i) {
        data.surfaces.push_back(ReadSurface(r, surfaces[i], Reader::Index("surfaces", i)));
    }
    if (const json* waypoints = r.Find(document, "waypoints")) {
        if (!waypoints->is_array()) r.Fail("waypoints", "expected an array");
        for (size_t i = 0; i < waypoints->size(); ++i) {
            const std::string field = Reader::Index("waypoints", i);
            const json& entry = (*waypoints)[i];
            r.RequireObject(entry, field);
            r.AllowOnly(entry, field, {"name", "position"});
            WaypointData waypoint;
            waypoint.name = r.Text(r.Require(entry, field, "name"), Reader::Join(field, "name"));
            // Names are scene-object names, found by path: no empty names, no separators.
            if (waypoint.name.empty() || waypoint.name.find('/') != std::string::npos) {
                r.Fail(Reader::Join(field, "name"), "must be a non-empty name without '/'");
            }
            waypoint.position =
                r.Vector(r.Require(entry, field, "position"), Reader::Join(field, "position"));
            data.waypoints.push_back(std::move(waypoint));
        }
    }
    return data;
}

// A file that cannot be opened, broken syntax and a wrong field all surface as
// NavigationLoadError, so a caller has one type to catch for them.
NavigationData NavigationLoader::LoadFile(const std::filesystem::path& file) {
    const std::string source = file.string();
    std::ifstream in(file, std::ios::binary);
    if (!in) throw NavigationLoadError(source + ": cannot open the file");
    json document;
    try {
        // Only the library's syntax errors need rewrapping, to add the file name; Parse already
        // names the source in its own errors.
        document = json::parse(in);
    } catch (const json::parse_error& e) {
        throw NavigationLoadError(source + ": not valid JSON: " + e.what());
    }
    return Parse(document, source);
}

// Takes the data by value because the surfaces change owner here. They are held by unique_ptr and
// cannot be copied, so a caller must pass a temporary or std::move its data.
NavigationScene NavigationLoader::Build(NavigationData data, engine::GameObject* parent) {
    NavigationScene scene;
    scene.root = engine::GameObject::Create("Navigation", parent);
    // Empties data.surfaces into the system; only data.waypoints is read after this.
    scene.system = scene.root->AddComponent<NavigationSystem>(std::move(data.surfaces));
    for (const WaypointData& waypoint : data.waypoints) {
        auto* object = engine::GameObject::Create(waypoint.name, scene.root);
        // The position is set before the component is added, so the Waypoint starts on an object
        // already in place. The returned list keeps file order.
        object->SetPosition(waypoint.position);
        scene.waypoints.push_back(object->AddComponent<Waypoint>());
    }
    return scene;
}

}  // namespace Voredude::Navigation
