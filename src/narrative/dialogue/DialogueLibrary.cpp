/*
 * Turns JSON dialogue files into DialogueData objects and caches them by name, together with the
 * characters, balloon layouts and highlight references that steps point to. Dialogue looks in the
 * cache or reads the file, Read picks a factory by type, and the dialogue then builds its steps
 * through the registered step kinds and views. A DialogueReadContext travels along, checks each
 * value and throws a DialogueDataError that names file and field. Kinds and views must be
 * registered by the time a file naming them is read, because a failed lookup ends that read.
 */
#include "narrative/dialogue/DialogueLibrary.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "narrative/dialogue/TutorialHighlight.h"

namespace Voredude::Dialogues {

using nlohmann::json;

namespace {

// The three registries are function-local statics built on first use, so a registration that runs
// during static initialization still finds its map constructed.
std::map<std::string, DialogueLibrary::DialogueFactory>& DialogueKinds() {
    static std::map<std::string, DialogueLibrary::DialogueFactory> kinds;
    return kinds;
}
std::map<std::string, DialogueLibrary::StepKind>& StepKinds() {
    static std::map<std::string, DialogueLibrary::StepKind> kinds;
    return kinds;
}
std::map<std::string, DialogueViewTemplate>& Views() {
    static std::map<std::string, DialogueViewTemplate> views;
    return views;
}

// The name is joined to the folder as a file name, so an empty name, the two dot names and
// anything with a slash or backslash are refused.
bool IsPlainName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of("/\\") == std::string::npos;
}

// The error text is written only on failure, so callers pass in an empty string and test it
// afterwards. Parsing runs with exceptions off: bad syntax gives a discarded value instead of a
// throw.
json ReadFile(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot be opened";
        return {};
    }
    auto parsed = json::parse(in, nullptr, false);
    if (parsed.is_discarded()) {
        error = "is not JSON";
        return {};
    }
    return parsed;
}

}  // namespace

// --- Read context ---

void DialogueReadContext::Fail(const std::string& field, const std::string& what) const {
    // It always throws, and the readers below rely on that by using the value right after a failed
    // check. With file "intro.json", prefix "steps[2]." and field "type", the text starts
    // "intro.json: steps[2].type: ".
    throw DialogueDataError(_file + ": " + _prefix + field + ": " + what);
}

std::string DialogueReadContext::Text(const json& j, const char* field, const std::string& fallback) const {
    // A missing field and an explicit null both give the fallback, while a value of the wrong kind
    // throws. The contains test must come first, since indexing a const object by an absent key is
    // undefined. The other readers follow the same pattern.
    if (!j.contains(field) || j[field].is_null()) return fallback;
    if (!j[field].is_string()) Fail(field, "must be a text");
    return j[field].get<std::string>();
}

bool DialogueReadContext::Bool(const json& j, const char* field, bool fallback) const {
    if (!j.contains(field) || j[field].is_null()) return fallback;
    if (!j[field].is_boolean()) Fail(field, "must be true or false");
    return j[field].get<bool>();
}

float DialogueReadContext::Float(const json& j, const char* field, float fallback) const {
    if (!j.contains(field) || j[field].is_null()) return fallback;
    if (!j[field].is_number()) Fail(field, "must be a number");
    double value = j[field].get<double>();
    // The range is tested on the double, before narrowing to float. The limit is inclusive:
    // 1000000 passes and 1000001 fails.
    if (!std::isfinite(value) || std::fabs(value) > 1e6) Fail(field, "is out of range");
    return static_cast<float>(value);
}

int DialogueReadContext::Int(const json& j, const char* field, int fallback) const {
    if (!j.contains(field) || j[field].is_null()) return fallback;
    // The check is on how the number is written: 3 is accepted, while 3.0 is parsed as floating
    // point and refused.
    if (!j[field].is_number_integer()) Fail(field, "must be a whole number");
    auto value = j[field].get<long long>();
    if (value < -1000000 || value > 1000000) Fail(field, "is out of range");
    return static_cast<int>(value);
}

engine::Vector2 DialogueReadContext::Vector(const json& j, const char* field,
                                            engine::Vector2 fallback) const {
    if (!j.contains(field) || j[field].is_null()) return fallback;
    const auto& v = j[field];
    // The array and size tests stand first so that v[0] and v[1] are only touched when both exist.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        Fail(field, "must be two numbers [x, y]");
    return {v[0].get<float>(), v[1].get<float>()};
}

engine::Color DialogueReadContext::Colour(const json& j, const char* field, engine::Color fallback) const {
    if (!j.contains(field) || j[field].is_null()) return fallback;
    const auto& v = j[field];
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) Fail(field, "must be [r, g, b] or [r, g, b, a]");
    // Starting from ones makes a three-part colour opaque: [0.2, 0.4, 0.6] leaves the fourth part
    // at 1.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) Fail(field, "must hold numbers");
        c[i] = v[i].get<float>();
        if (c[i] < 0 || c[i] > 1) Fail(field, "each part lies between 0 and 1");
    }
    return {c[0], c[1], c[2], c[3]};
}

// An empty or absent id means no character and gives null. An id missing from the shared table
// throws, which ends the read of the whole dialogue; Config treats layouts the same way.
const CharacterDialogueData* DialogueReadContext::Character(const json& j, const char* field) const {
    auto id = Text(j, field);
    if (id.empty()) return nullptr;
    auto* character = _library.Character(id);
    if (!character) Fail(field, "no character '" + id + "' in characters.json");
    return character;
}

const DialogueViewConfig* DialogueReadContext::Config(const json& j, const char* field) const {
    auto id = Text(j, field);
    if (id.empty()) return nullptr;
    auto* config = _library.Config(id);
    if (!config) Fail(field, "no balloon layout '" + id + "' in balloons.json");
    return config;
}

// Unlike a character or layout, an unknown name is no error here: the library makes a reference
// for it, so a differently spelled name yields a separate reference.
HighlightReference* DialogueReadContext::Reference(const json& j, const char* field) const {
    auto name = Text(j, field);
    if (name.empty()) return nullptr;
    return _library.Reference(name);
}

// No name gives nullopt, but a name the type registry does not hold throws, so the class has to be
// registered before the dialogue is read.
std::optional<std::type_index> DialogueReadContext::Type(const json& j, const char* field) const {
    auto name = Text(j, field);
    if (name.empty()) return std::nullopt;
    auto type = engine::TypeRegistry::Global().Find(name);
    if (!type) Fail(field, "no class '" + name + "' is known");
    return type;
}

const DialogueViewTemplate* DialogueReadContext::View(const std::string& name,
                                                      const std::string& field) const {
    auto* view = DialogueLibrary::FindView(name);
    if (!view) Fail(field, "no view template '" + name + "'");
    return view;
}

ViewData* DialogueReadContext::Step(const DialogueData& dialogue, const json& name,
                                    const std::string& field) const {
    if (!name.is_string()) Fail(field, "must name a step");
    // Only steps already added to the dialogue can be found, which is why the order list is
    // resolved after the step definitions.
    auto* step = dialogue.FindStep(name.get<std::string>());
    if (!step) Fail(field, "no step '" + name.get<std::string>() + "' in \"steps\"");
    return step;
}

// --- Base readers ---

void ViewData::Read(const json& j, DialogueReadContext& context) {
    // The step's name and view are not read here. DialogueData::Read sets both before this call,
    // so a derived kind can already use them in its own Read.
    _musicOverride = context.Bool(j, "_musicOverride", false);
    _stopMusic = context.Bool(j, "_stopMusic", false);
    _musicName = context.Text(j, "_musicName");
    _analyticsName = context.Text(j, "_analyticsName");
}

void DialogueData::Read(const json& j, DialogueReadContext& context) {
    context.SetPrefix("");
    _id = context.Text(j, "_id");
    if (_id.empty()) context.Fail("_id", "a dialogue needs its id");
    _analyticsName = context.Text(j, "_analyticsName");
    _tableReference = context.Text(j, "_tableReference");
    _skippable = context.Bool(j, "_skippable", false);
    _backgroundMusicName = context.Text(j, "_backgroundMusicName");
    _shouldSwapSnapshot = context.Bool(j, "_shouldSwapSnapshot", false);
    if (j.contains("steps")) {
        if (!j["steps"].is_array()) context.Fail("steps", "must be a list of steps");
        for (size_t i = 0; i < j["steps"].size(); ++i) {
            const auto& s = j["steps"][i];
            // The prefix places errors inside the list: a second step without a name is reported
            // at "steps[1].name".
            context.SetPrefix("steps[" + std::to_string(i) + "].");
            if (!s.is_object()) context.Fail("", "must be an object");
            auto name = context.Text(s, "name");
            if (name.empty()) context.Fail("name", "a step needs its name");
            // Names must be unique because the order list refers to steps by name and FindStep
            // returns the first match. AddStep does not check this itself.
            if (FindStep(name)) context.Fail("name", "a second step named '" + name + "'");
            auto type = context.Text(s, "type");
            auto* kind = DialogueLibrary::FindStepKind(type);
            if (!kind) context.Fail("type", "no step kind '" + type + "'");
            auto step = kind->Make();
            step->_name = name;
            // A kind without a view of its own here (the naming step's view is the map's) is
            // skipped by the sequencer with a log line.
            const auto viewName = context.Text(s, "view", kind->DefaultView);
            step->_view = viewName.empty() ? nullptr : context.View(viewName, "view");
            // The step is read before it joins the dialogue, so its owner is not yet set by
            // AddStep and FindStep sees only earlier steps. If the read throws, the unique_ptr
            // frees the step.
            step->Read(s, context);
            AddStep(std::move(step));
        }
    }
    // Without this reset, an error in the order list of a three-step dialogue would be reported
    // under "steps[2].".
    context.SetPrefix("");
    _viewDatas.clear();
    if (j.contains("_viewDatas")) {
        if (!j["_viewDatas"].is_array()) context.Fail("_viewDatas", "must list step names");
        // The list alone decides the playing order. It may name a step twice or leave one out; a
        // step left out stays owned by the dialogue but is not in ViewDatas.
        for (size_t i = 0; i < j["_viewDatas"].size(); ++i)
            _viewDatas.push_back(
                context.Step(*this, j["_viewDatas"][i], "_viewDatas[" + std::to_string(i) + "]"));
    }
}

// --- Library ---

DialogueLibrary& DialogueLibrary::Shipped() {
    static DialogueLibrary shipped(engine::Folders::StreamingAssetsPath() / "dialogues");
    return shipped;
}

DialogueLibrary::DialogueLibrary(std::filesystem::path folder) : _folder(std::move(folder)) {}
DialogueLibrary::~DialogueLibrary() = default;

void DialogueLibrary::LoadShared() {
    if (_sharedLoaded) return;
    // Set before loading, so a missing or broken file is not tried again by later lookups.
    _sharedLoaded = true;
    auto load = [this](const char* fileName, const char* listField, auto read) {
        std::string error;
        auto path = _folder / fileName;
        // A missing shared file is accepted silently; the failure appears only when a step names
        // an entry from it.
        if (!std::filesystem::exists(path)) return;
        auto j = ReadFile(path, error);
        DialogueReadContext context(*this, fileName);
        // The try surrounds the whole loop, so the first bad entry ends its file. If entry 2 is
        // bad, entries 0 and 1 stay and those from 3 on are not read. The other shared file still
        // loads.
        try {
            if (!error.empty()) context.Fail("", error);
            if (!j.is_object() || !j.contains(listField) || !j[listField].is_array())
                context.Fail(listField, "must be a list");
            for (size_t i = 0; i < j[listField].size(); ++i) {
                context.SetPrefix(std::string(listField) + "[" + std::to_string(i) + "].");
                read(j[listField][i], context);
            }
        } catch (const DialogueDataError& e) {
            engine::Log::Error(std::string("[DialogueLibrary] ") + e.what());
        }
    };
    load("characters.json", "characters", [this](const json& c, DialogueReadContext& context) {
        auto character = std::make_unique<CharacterDialogueData>();
        character->_id = context.Text(c, "_id");
        if (character->_id.empty()) context.Fail("_id", "a character needs its id");
        character->_name = context.Text(c, "_name");
        character->_sprite = context.Text(c, "_sprite");
        character->_color = context.Colour(c, "_color", character->_color);
        // A repeated id replaces and frees the earlier character. No lookup has handed out a
        // pointer at this point, since Character returns only after the load is done.
        _characters[character->_id] = std::move(character);
    });
    load("balloons.json", "configs", [this](const json& c, DialogueReadContext& context) {
        auto config = std::make_unique<DialogueViewConfig>();
        config->_id = context.Text(c, "_id");
        if (config->_id.empty()) context.Fail("_id", "a balloon layout needs its id");
        // The fallbacks are the new object's own defaults, so a layout file needs to state only
        // the values that differ.
        config->_balloonTemplate = context.Text(c, "_balloonTemplate", config->_balloonTemplate);
        config->_anchorMin = context.Vector(c, "_anchorMin", config->_anchorMin);
        config->_anchorMax = context.Vector(c, "_anchorMax", config->_anchorMax);
        config->_pivot = context.Vector(c, "_pivot", config->_pivot);
        config->_padding = context.Vector(c, "_padding", config->_padding);
        _configs[config->_id] = std::move(config);
    });
}

const CharacterDialogueData* DialogueLibrary::Character(const std::string& id) {
    LoadShared();
    auto it = _characters.find(id);
    return it == _characters.end() ? nullptr : it->second.get();
}

const DialogueViewConfig* DialogueLibrary::Config(const std::string& id) {
    LoadShared();
    auto it = _configs.find(id);
    return it == _configs.end() ? nullptr : it->second.get();
}

HighlightReference* DialogueLibrary::Reference(const std::string& name) {
    // Indexing creates an empty slot for a new name, which is filled once. Later requests for that
    // name get the same object, so its users share one reference.
    auto& slot = _references[name];
    if (!slot) slot = std::make_unique<HighlightReference>(name);
    return slot.get();
}

std::unique_ptr<DialogueData> DialogueLibrary::Read(const json& j, const std::string& file) {
    // Runs on each read, so the registration must tolerate being repeated. Errors leave this
    // method as exceptions and the result is not cached; Dialogue does the logging and caching.
    RegisterDialogueKinds();
    DialogueReadContext context(*this, file);
    if (!j.is_object()) context.Fail("", "must be an object");
    auto type = context.Text(j, "type", "DialogueData");
    auto it = DialogueKinds().find(type);
    if (it == DialogueKinds().end()) context.Fail("type", "no dialogue kind '" + type + "'");
    auto dialogue = it->second();
    dialogue->Read(j, context);
    return dialogue;
}

// The library keeps ownership of the returned dialogue, and repeated calls share one object with
// its run-time state. Failures are not cached, so a bad file is read and logged again at each
// request.
DialogueData* DialogueLibrary::Dialogue(const std::string& name) {
    if (auto it = _dialogues.find(name); it != _dialogues.end()) return it->second.get();
    if (!IsPlainName(name)) {
        engine::Log::Error("[DialogueLibrary] Not a dialogue name: '" + name + "'");
        return nullptr;
    }
    const std::string file = name + ".json";
    std::string error;
    auto j = ReadFile(_folder / file, error);
    try {
        if (!error.empty()) throw DialogueDataError(file + ": " + error);
        auto dialogue = Read(j, file);
        auto* result = dialogue.get();
        _dialogues[name] = std::move(dialogue);
        return result;
    } catch (const DialogueDataError& e) {
        engine::Log::Error(std::string("[DialogueLibrary] ") + e.what() + "; the dialogue is left out");
        return nullptr;
    }
}

void DialogueLibrary::RegisterDialogueKind(const std::string& type, DialogueFactory factory) {
    DialogueKinds()[type] = factory;
}

void DialogueLibrary::RegisterStepKind(const std::string& type, StepKind kind) {
    StepKinds()[type] = std::move(kind);
}

// Steps keep pointers to registered templates. Map entries do not move when others are added, and
// registering a name again overwrites the entry in place, so steps already read see the new
// template.
void DialogueLibrary::RegisterView(const DialogueViewTemplate& view) {
    Views()[view.Name] = view;
}

const DialogueViewTemplate* DialogueLibrary::FindView(const std::string& name) {
    auto it = Views().find(name);
    return it == Views().end() ? nullptr : &it->second;
}

const DialogueLibrary::StepKind* DialogueLibrary::FindStepKind(const std::string& type) {
    auto it = StepKinds().find(type);
    return it == StepKinds().end() ? nullptr : &it->second;
}

// --- Dialogue ---

DialogueData::DialogueData() = default;
// Frees the steps through _steps; the raw pointers in _viewDatas, and those FindStep returned, end
// with the dialogue.
DialogueData::~DialogueData() = default;

ViewData* DialogueData::FindStep(const std::string& name) const {
    for (auto& step : _steps)
        if (step->Name() == name) return step.get();
    return nullptr;
}

// The step must not be null. Growing the vector moves the owning pointers but not the steps, so
// the returned pointer stays valid.
ViewData* DialogueData::AddStep(std::unique_ptr<ViewData> step) {
    step->SetOwner(this);
    _steps.push_back(std::move(step));
    return _steps.back().get();
}

engine::Task<> DialogueData::SetupAsync() {
    for (auto* step : _viewDatas) {
        // The cast goes sideways from ViewData to an unrelated interface, so it needs dynamic_cast
        // and gives null for steps without localized text.
        if (auto* localized = dynamic_cast<ILocalizedViewData*>(step))
            localized->SetLocalizedTableReference(_tableReference);
    }
    co_return;
}

void DialogueData::Dispose() {
    // Only the current step is forgotten. The steps, their tables and the reached-end flag remain,
    // so the flag can still be read afterwards.
    _currentView = nullptr;
}

}  // namespace Voredude::Dialogues
