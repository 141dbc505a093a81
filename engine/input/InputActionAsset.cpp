/*
 * Builds action maps from a JSON description, ties their bindings to the input system's controls
 * and selects which of those are live. FromJson fills a new asset and throws std::invalid_argument
 * on a malformed description; AttachIfNeeded then registers it and calls Resolve, which fills each
 * action's bound_ table. The binding mask and device list do not rebuild that table: they only
 * switch the live flags through RefreshLiveBindings. Table entries point into the maps' binding
 * lists, so those lists must not change between one Resolve and the next.
 */
#include "engine/input/InputActionAsset.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/StringCompare.h"
#include "engine/input/InputProcessor.h"
#include "engine/input/InputSystem.h"

namespace engine::input {

namespace {

using nlohmann::json;

using engine::EqualsIgnoreCase;

// A missing key and an explicit null both read as empty text; another type throws. On a json value
// that is not an object find gives end(), so a map written as the number 5 reads as having no name
// and is rejected for that.
std::string Text(const json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return {};
    if (!it->is_string())
        throw std::invalid_argument(std::string("input actions: \"") + key + "\" must be text");
    return it->get<std::string>();
}

bool Flag(const json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return false;
    if (!it->is_boolean())
        throw std::invalid_argument(std::string("input actions: \"") + key + "\" must be true or false");
    return it->get<bool>();
}

// Returns a reference, so the shared empty list is static to outlive the call. Otherwise the
// result points into j, which must stay alive while the caller loops over it.
const json& Array(const json& j, const char* key) {
    static const json empty = json::array();
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return empty;
    if (!it->is_array())
        throw std::invalid_argument(std::string("input actions: \"") + key + "\" must be a list");
    return *it;
}

// There is no default type: an action without one arrives here as empty text and throws.
InputActionType ParseActionType(const std::string& text, const std::string& action) {
    if (EqualsIgnoreCase(text, "Value")) return InputActionType::Value;
    if (EqualsIgnoreCase(text, "Button")) return InputActionType::Button;
    if (EqualsIgnoreCase(text, "PassThrough")) return InputActionType::PassThrough;
    throw std::invalid_argument("input actions: the action \"" + action + "\" has the unknown type \"" +
                                text + "\"");
}

// Without an expectation every control fits. Otherwise only the split between Vector2 and single
// float counts, so an action expecting a button also takes an axis.
bool Accepts(std::optional<ControlType> expected, ControlType actual) {
    if (!expected) return true;
    if (*expected == ControlType::Vector2) return actual == ControlType::Vector2;
    return actual != ControlType::Vector2;  // buttons and axes are both one float
}

}  // namespace

std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(std::string_view text) {
    json root;
    try {
        // Parser errors are rethrown as std::invalid_argument, so callers handle bad syntax and
        // bad content alike.
        root = json::parse(text);
    } catch (const json::exception& e) {
        throw std::invalid_argument(std::string("input actions: not valid JSON: ") + e.what());
    }
    if (!root.is_object()) throw std::invalid_argument("input actions: the description must be an object");

    std::unique_ptr<InputActionAsset> asset(new InputActionAsset());
    asset->name_ = Text(root, "name");
    for (const json& m : Array(root, "maps")) {
        auto map = std::make_unique<InputActionMap>(*asset, Text(m, "name"), Text(m, "id"));
        if (map->Name().empty()) throw std::invalid_argument("input actions: an action map has no name");
        // The lookup ignores case and also tries ids, so "Player" clashes with "player", and a
        // name equal to an earlier map's id is refused too.
        if (asset->FindActionMap(map->Name())) {
            throw std::invalid_argument("input actions: two action maps are named \"" + map->Name() + "\"");
        }
        for (const json& a : Array(m, "actions")) {
            std::string name = Text(a, "name");
            if (name.empty())
                throw std::invalid_argument("input actions: an action of \"" + map->Name() +
                                            "\" has no name");
            if (map->FindAction(name)) {
                throw std::invalid_argument("input actions: two actions of \"" + map->Name() +
                                            "\" are named \"" + name + "\"");
            }
            InputActionType type = ParseActionType(Text(a, "type"), name);
            std::optional<ControlType> expected;
            std::string expectedText = Text(a, "expectedControlType");
            // Empty text leaves the expectation unset, which accepts any control; only a word that
            // is given but unknown is an error.
            if (!expectedText.empty()) {
                expected = ParseControlType(expectedText);
                if (!expected) {
                    throw std::invalid_argument("input actions: the action \"" + name +
                                                "\" expects the unknown control type \"" + expectedText +
                                                "\"");
                }
            }
            auto action = std::make_unique<InputAction>(*map, name, Text(a, "id"), type, expected,
                                                        Flag(a, "initialStateCheck"));
            for (auto& item : ParseNamedInputItems(Text(a, "processors"))) {
                action->processors_.push_back(InputProcessors::Create(item.name, item.parameters));
            }
            for (auto& item : ParseNamedInputItems(Text(a, "interactions"))) {
                if (!EqualsIgnoreCase(item.name, "Tap")) {
                    throw std::invalid_argument("input actions: unknown interaction \"" + item.name + "\"");
                }
                if (type != InputActionType::Button) {
                    throw std::invalid_argument(
                        "input actions: the Tap interaction needs a Button action (\"" + name + "\")");
                }
                // A parameter left out becomes -1, which makes Evaluate use the system's setting.
                // With duration 0.3 and no slop, SetTap gets 0.3 and -1, so only the distance
                // limit comes from the settings.
                auto get = [&](const char* key) {
                    auto it = item.parameters.find(key);
                    return it == item.parameters.end() ? -1.0f : it->second;
                };
                action->SetTap(get("duration"), get("slop"));
            }
            map->actions_.push_back(std::move(action));
        }
        // Read after the map's actions, since each binding must find its action by now, whatever
        // the order of the keys in the JSON.
        for (const json& b : Array(m, "bindings")) {
            InputBinding binding;
            binding.name = Text(b, "name");
            binding.id = Text(b, "id");
            binding.path = Text(b, "path");
            binding.interactions = Text(b, "interactions");
            binding.processors = Text(b, "processors");
            binding.groups = Text(b, "groups");
            binding.action = Text(b, "action");
            binding.isComposite = Flag(b, "isComposite");
            binding.isPartOfComposite = Flag(b, "isPartOfComposite");
            if (binding.isComposite || binding.isPartOfComposite) {
                throw std::invalid_argument("input actions: composite bindings are not supported (\"" +
                                            binding.path + "\")");
            }
            if (!binding.interactions.empty()) {
                throw std::invalid_argument(
                    "input actions: interactions belong on the action, not on the binding \"" + binding.path +
                    "\"");
            }
            InputAction* action = map->FindAction(binding.action);
            if (!action) {
                throw std::invalid_argument("input actions: the binding \"" + binding.path +
                                            "\" names the missing action \"" + binding.action + "\"");
            }
            // Replaces the text from the JSON with the action's own name, because
            // InputAction::Bindings compares the two exactly.
            binding.action = action->Name();
            std::vector<std::unique_ptr<InputProcessor>> processors;
            for (auto& item : ParseNamedInputItems(binding.processors)) {
                processors.push_back(InputProcessors::Create(item.name, item.parameters));
            }
            // The move comes after the last use of the binding's fields. Both lists grow by one
            // together, as Resolve pairs a binding with its processors by index.
            map->bindings_.push_back(std::move(binding));
            map->bindingProcessors_.push_back(std::move(processors));
        }
        asset->maps_.push_back(std::move(map));
    }
    for (const json& s : Array(root, "controlSchemes")) {
        InputControlScheme scheme;
        scheme.name = Text(s, "name");
        scheme.bindingGroup = Text(s, "bindingGroup");
        for (const json& d : Array(s, "devices")) {
            scheme.deviceRequirements.push_back(
                {Text(d, "devicePath"), Flag(d, "isOptional"), Flag(d, "isOR")});
        }
        asset->schemes_.push_back(std::move(scheme));
    }
    // Comes last, so a description that throws halfway is never registered and Resolve sees
    // complete maps. With no current system this does nothing, and a later Enable of an action
    // tries again.
    asset->AttachIfNeeded();
    return asset;
}

InputActionAsset::~InputActionAsset() {
    // Takes this asset's pointer out of the system before it dangles. After Detach system_ is null
    // and there is nothing to undo.
    if (system_) system_->Unregister(this);
}

// Names match without regard to case, ids only exactly. Empty ids are left out, or an empty search
// text would find the first map that has none.
InputActionMap* InputActionAsset::FindActionMap(std::string_view nameOrId, bool throwIfNotFound) const {
    for (auto& m : maps_) {
        if (EqualsIgnoreCase(m->Name(), nameOrId) || (!m->Id().empty() && m->Id() == nameOrId))
            return m.get();
    }
    if (throwIfNotFound) throw std::out_of_range("no action map \"" + std::string(nameOrId) + "\"");
    return nullptr;
}

InputAction* InputActionAsset::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
    // Only the first slash splits: "a/b/c" looks for the action "b/c" in the map "a". Without a
    // slash the maps are searched in order, so of two maps with a "Fire" action the earlier one
    // wins; "Player/Fire" picks one.
    auto slash = nameOrId.find('/');
    if (slash != std::string_view::npos) {
        if (auto* map = FindActionMap(nameOrId.substr(0, slash))) {
            if (auto* a = map->FindAction(nameOrId.substr(slash + 1))) return a;
        }
    } else {
        for (auto& m : maps_) {
            if (auto* a = m->FindAction(nameOrId)) return a;
        }
    }
    if (throwIfNotFound) throw std::out_of_range("no action \"" + std::string(nameOrId) + "\"");
    return nullptr;
}

std::vector<InputAction*> InputActionAsset::Actions() const {
    std::vector<InputAction*> out;
    for (auto& m : maps_) {
        for (auto& a : m->Actions()) out.push_back(a.get());
    }
    return out;
}

// Gives copies, so editing the result leaves the asset as it is.
std::vector<InputBinding> InputActionAsset::Bindings() const {
    std::vector<InputBinding> out;
    for (auto& m : maps_) out.insert(out.end(), m->Bindings().begin(), m->Bindings().end());
    return out;
}

// Compares the owning asset by address, so an action of the same name in another asset does not
// count.
bool InputActionAsset::Contains(const InputAction* action) const {
    return action && &action->ActionMap().Asset() == this;
}

// The result is the position among the action's own bindings, not the map's. If a map binds Fire,
// Jump, Fire, a mask matching only the third gives the action Fire and index 1. The search goes by
// map, then action, then binding, so the first match in that order wins. With no match the action
// is set to null.
int InputActionAsset::FindBinding(const InputBinding& mask, InputAction*& action) const {
    for (auto& m : maps_) {
        for (auto& a : m->Actions()) {
            auto bindings = a->Bindings();
            for (size_t i = 0; i < bindings.size(); ++i) {
                if (mask.Matches(*bindings[i])) {
                    action = a.get();
                    return static_cast<int>(i);
                }
            }
        }
    }
    action = nullptr;
    return -1;
}

// The first match wins; FromJson does not refuse schemes that share a name.
int InputActionAsset::FindControlSchemeIndex(std::string_view name) const {
    for (size_t i = 0; i < schemes_.size(); ++i) {
        if (EqualsIgnoreCase(schemes_[i].name, name)) return static_cast<int>(i);
    }
    return -1;
}

void InputActionAsset::Enable() {
    for (auto& m : maps_) m->Enable();
}

void InputActionAsset::Disable() {
    for (auto& m : maps_) m->Disable();
}

// One enabled map is enough, so true does not mean that the whole asset is on.
bool InputActionAsset::Enabled() const {
    return std::any_of(maps_.begin(), maps_.end(), [](auto& m) { return m->Enabled(); });
}

void InputActionAsset::SetBindingMask(std::optional<InputBinding> mask) {
    bindingMask_ = std::move(mask);
    RefreshLiveBindings();
}

// No value lifts the filter, whereas an empty list matches no device and so turns every binding
// off.
void InputActionAsset::SetDevices(std::optional<std::vector<InputDevice*>> devices) {
    devices_ = std::move(devices);
    RefreshLiveBindings();
}

void InputActionAsset::RefreshLiveBindings() {
    for (auto* a : Actions()) {
        // Done before the restart below, because the baseline taken in Enable counts presses of
        // live controls only.
        for (auto& b : a->bound_) b.live = BindingLive(*b.binding, *b.control);
        // Whatever was in progress ends; the remaining controls are the new starting point.
        if (a->Enabled()) {
            // Sends Canceled at once for an action in progress, so handlers run inside
            // SetBindingMask or SetDevices, while actions later in this loop still have their old
            // live flags.
            a->Disable();
            a->Enable();
        }
    }
}

// The mask and the device list must both let the binding through; one that is not set imposes
// nothing.
bool InputActionAsset::BindingLive(const InputBinding& binding, const InputControl& control) const {
    if (bindingMask_ && !bindingMask_->Matches(binding)) return false;
    if (devices_) {
        const auto& list = *devices_;
        if (std::find(list.begin(), list.end(), &control.Device()) == list.end()) return false;
    }
    return true;
}

void InputActionAsset::AttachIfNeeded() {
    // Does nothing once attached, which lets FromJson and each Enable call it freely. Only the
    // first call that finds a current system goes further.
    if (system_ || !InputSystem::Current()) return;
    // Set before Resolve, which uses the pointer without a check.
    system_ = InputSystem::Current();
    system_->Register(this);
    Resolve();
}

void InputActionAsset::Resolve() {
    for (auto& m : maps_) {
        // Emptied first, or resolving a second time would add every control again.
        for (auto& a : m->actions_) a->ClearBindings();
        for (size_t i = 0; i < m->bindings_.size(); ++i) {
            const InputBinding& binding = m->bindings_[i];
            // Not tested for null, since FromJson refuses a binding whose action is missing.
            InputAction* action = m->FindAction(binding.action);
            for (InputControl* control : system_->ResolveControls(binding.path)) {
                // A refusal implies that an expectation is set, so the message can dereference it.
                if (!Accepts(action->ExpectedControlType(), control->Type())) {
                    Log::Warning("[Input] The binding \"" + binding.path + "\" of \"" + m->Name() + "/" +
                                 action->Name() + "\" names a " + ControlTypeName(control->Type()) +
                                 " control where a " + ControlTypeName(*action->ExpectedControlType()) +
                                 " is expected; it is ignored");
                    continue;
                }
                // Holds plain pointers into the map's two lists; growing either could move its
                // elements and leave the entry pointing at freed memory.
                InputAction::Bound bound{&binding, &m->bindingProcessors_[i], control};
                bound.live = BindingLive(binding, *control);
                action->bound_.push_back(bound);
            }
        }
        // The new entries start with zero as their last value. Without a fresh baseline, a control
        // already held would look like a change even when the action has no initial state check.
        // It waits until the whole map is bound, so that it covers every control.
        for (auto& a : m->actions_) {
            if (a->Enabled()) a->Baseline();
        }
    }
}

// The entries hold control pointers obtained from the system, so they go together with it. Actions
// stay enabled and no callback is sent; the next AttachIfNeeded that finds a system resolves them
// again.
void InputActionAsset::Detach() {
    for (auto& m : maps_) {
        for (auto& a : m->actions_) a->ClearBindings();
    }
    system_ = nullptr;
}

// ---- records ----

std::vector<std::string> InputBinding::Groups() const {
    std::vector<std::string> out;
    std::stringstream in(groups);
    std::string part;
    while (std::getline(in, part, ';')) {
        // Drops empty parts: "Keyboard;;Touch;" gives two groups.
        if (!part.empty()) out.push_back(part);
    }
    return out;
}

bool InputBinding::InGroup(std::string_view group) const {
    for (auto& g : Groups()) {
        if (EqualsIgnoreCase(g, group)) return true;
    }
    return false;
}

InputBinding InputBinding::MaskByGroup(std::string group) {
    InputBinding mask;
    mask.groups = std::move(group);
    return mask;
}

// This object is the mask and the argument the candidate, so swapping them can change the answer.
// An empty mask field demands nothing, and a wholly empty mask matches every binding. Ids and
// processors must be equal to the letter; the other compared fields ignore case.
bool InputBinding::Matches(const InputBinding& binding) const {
    if (!name.empty() && !EqualsIgnoreCase(name, binding.name)) return false;
    if (!id.empty() && id != binding.id) return false;
    if (!path.empty() && !EqualsIgnoreCase(path, binding.path)) return false;
    if (!action.empty() && !EqualsIgnoreCase(action, binding.action)) return false;
    if (!processors.empty() && processors != binding.processors) return false;
    // One shared group is enough, and a binding without groups belongs to all of them. The mask
    // "Gamepad" accepts "gamepad;Touch" and a binding with no groups, but rejects
    // "Keyboard;Touch".
    if (!groups.empty() && !binding.groups.empty()) {
        bool any = false;
        for (auto& g : Groups()) any = any || binding.InGroup(g);
        if (!any) return false;
    }
    return true;
}

bool InputControlScheme::SupportsDevices(const std::vector<InputDevice*>& devices) const {
    auto present = [&](const std::string& path) {
        std::string layout = path;
        // Strips the brackets: "<Gamepad>" has 9 characters, and the 7 from index 1 give
        // "Gamepad". A path of any other form is compared whole.
        if (layout.size() >= 2 && layout.front() == '<' && layout.back() == '>')
            layout = layout.substr(1, layout.size() - 2);
        return std::any_of(devices.begin(), devices.end(),
                           [&](InputDevice* d) { return d && EqualsIgnoreCase(d->Layout(), layout); });
    };
    for (size_t i = 0; i < deviceRequirements.size(); ++i) {
        const auto& r = deviceRequirements[i];
        // Optional devices never block a scheme. OR entries are not judged alone but by the loop
        // below, as alternatives to the requirement before them.
        if (r.isOptional || r.isOR) continue;
        // For Keyboard, Mouse (OR), Gamepad, a mouse and a gamepad suffice: Keyboard is absent,
        // Mouse stands in for it, and Gamepad is then required by itself. The run of alternatives
        // ends at the first entry not marked OR.
        bool ok = present(r.controlPath);
        // Requirements marked OR after this one are alternatives to it.
        for (size_t j = i + 1; !ok && j < deviceRequirements.size() && deviceRequirements[j].isOR; ++j) {
            ok = present(deviceRequirements[j].controlPath);
        }
        if (!ok) return false;
    }
    // A scheme with no requirements gets here directly and supports any set of devices, even an
    // empty one.
    return true;
}

}  // namespace engine::input
