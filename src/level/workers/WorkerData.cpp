/*
 * Turns a worker's JSON into checked data and answers which targets and tasks that worker accepts
 * and how many orders a target may have. Names from the file are resolved through the type
 * registry and a table of matchers, so RegisterWorkerTypes is called before either is consulted.
 * The queries then scan the stored lists, where the order of the interaction records matters.
 */
#include "level/workers/WorkerData.h"

#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <typeinfo>

#include "engine/bundles/AssetTypeRegistry.h"
#include "engine/core/JsonNumbers.h"
#include "engine/core/TypeRegistry.h"
#include "level/workers/IInteractable.h"
#include "level/workers/WorkerTypes.h"
#include "level/workstations/GameplayTask.h"

namespace Voredude::Gameplay::Workers {

namespace {
std::map<std::string, std::function<bool(IInteractable*)>>& Matchers() {
    // Being local to the function, the table is created on first use, so it exists for whichever
    // registration comes first.
    static std::map<std::string, std::function<bool(IInteractable*)>> matchers;
    return matchers;
}
}  // namespace

void InteractableType::RegisterMatcher(const std::string& name, std::function<bool(IInteractable*)> matches) {
    // Registering a name again replaces its matcher, but types already handed out by Named keep
    // the copy they were given.
    Matchers()[name] = std::move(matches);
}

InteractableType InteractableType::Named(const std::string& name) {
    // This runs on every lookup, so RegisterWorkerTypes has to tolerate repeated calls.
    RegisterWorkerTypes();
    auto it = Matchers().find(name);
    // An unknown name gives a type that matches no target, so callers get a callable matcher
    // instead of an empty one.
    if (it == Matchers().end()) return {name, [](IInteractable*) { return false; }};
    return {name, it->second};
}

bool WorkerData::CanInteract(IInteractable* target) const {
    if (target == nullptr) return false;
    for (const auto& record : _interactionData) {
        if (record.Type().Matches && record.Type().Matches(target)) return true;
    }
    return false;
}

bool WorkerData::CanPerformTask(const Workstations::GameplayTask* task) const {
    if (task == nullptr) return false;
    const std::type_index type(typeid(*task));
    for (const auto& allowed : _availableTasks) {
        // Classes are compared exactly: a task derived from a listed class is refused unless its
        // own class is listed too.
        if (allowed == type) return true;
    }
    return false;
}

int WorkerData::GetMaxSimultaneousOrders(IInteractable* target) const {
    if (target == nullptr) return 0;
    for (const auto& record : _interactionData) {
        // The first matching record decides. If a broad type with limit 5 stands before a narrower
        // one with limit 1, a target fitting both gets 5, so narrower types belong first in the
        // data. A target that matches nothing gets 0.
        if (record.Type().Matches && record.Type().Matches(target)) return record.MaxMaxSimultaneousOrders();
    }
    return 0;
}

// Takes the values as given, without the name and range checks of FromJson. Interaction handlers
// and the offset distance are not touched.
void WorkerData::Initialize(std::vector<std::string> states, std::vector<std::type_index> availableTasks,
                            WorkerAnimationData animationData, std::vector<InteractionData> interactionData,
                            int maxOrders) {
    _states = std::move(states);
    _availableTasks = std::move(availableTasks);
    _animationData = std::move(animationData);
    _interactionData = std::move(interactionData);
    _maxOrders = maxOrders;
}

namespace {

// Seconds of an animation or a distance: 0 or more and within what play can use.
constexpr double kMaxSeconds = 60, kMaxDistance = 20;
// Upper bound for both the limit per interaction type and the worker's total.
constexpr int kMaxOrders = 100;

float NonNegative(const nlohmann::json& json, const char* key, float fallback, double max = kMaxSeconds) {
    return static_cast<float>(engine::CheckedNumber(json, key, fallback, 0, max));
}

WorkerAnimationData ReadAnimation(const nlohmann::json& json) {
    WorkerAnimationData data;
    if (!json.is_object()) throw std::runtime_error("'animation' must be an object");
    // Each field's struct default is passed as its fallback, so the defaults are kept in one
    // place, WorkerAnimationData.
    data.ConfusionDuration = NonNegative(json, "confusionDuration", data.ConfusionDuration);
    data.WinDuration = NonNegative(json, "winDuration", data.WinDuration);
    data.LoseDuration = NonNegative(json, "loseDuration", data.LoseDuration);
    // Set only when the key is present, so a worker that does not wave keeps an empty optional,
    // not a duration of 0.
    if (json.contains("wavingDuration")) data.WavingDuration = NonNegative(json, "wavingDuration", 0.f);
    if (auto it = json.find("pickUp"); it != json.end()) {
        if (!it->is_object()) throw std::runtime_error("'pickUp' must be an object");
        // An empty 'pickUp' object still enables the bend, with all defaults; leaving the key out
        // leaves it unset. Giving only a duration of 1 keeps the default PickUpTime of 0.3.
        PickUpData pickUp;
        pickUp.AnimationName = it->value("animationName", pickUp.AnimationName);
        pickUp.Duration = NonNegative(*it, "duration", pickUp.Duration);
        pickUp.PickUpTime = NonNegative(*it, "pickUpTime", pickUp.PickUpTime);
        pickUp.MinRequiredOffsetToTrigger =
            NonNegative(*it, "minRequiredOffsetToTrigger", pickUp.MinRequiredOffsetToTrigger);
        data.PickUp = pickUp;
    }
    return data;
}

}  // namespace

// Only 'states' is required; the other keys may be left out. Any failure is rethrown with the
// asset's name in front, and since the object is local until returned, no half-read data gets out.
std::shared_ptr<WorkerData> WorkerData::FromJson(const nlohmann::json& json, const std::string& assetName) {
    RegisterWorkerTypes();
    const std::string where = "Worker data '" + assetName + "': ";
    try {
        if (!json.is_object()) throw std::runtime_error("expected an object");
        auto data = std::make_shared<WorkerData>();
        auto& registry = engine::TypeRegistry::Global();
        for (const auto& state : json.at("states")) {
            const auto name = state.get<std::string>();
            // States are only checked here and kept as names, while tasks below are stored as the
            // type found, which CanPerformTask compares.
            if (!registry.Find(name)) throw std::runtime_error("unknown state '" + name + "'");
            data->_states.push_back(name);
        }
        if (auto it = json.find("availableTasks"); it != json.end()) {
            for (const auto& task : *it) {
                const auto name = task.get<std::string>();
                auto type = registry.Find(name);
                if (!type) throw std::runtime_error("unknown task '" + name + "'");
                data->_availableTasks.push_back(*type);
            }
        }
        if (auto it = json.find("animation"); it != json.end()) data->_animationData = ReadAnimation(*it);
        if (auto it = json.find("interactions"); it != json.end()) {
            for (const auto& record : *it) {
                const auto name = record.at("type").get<std::string>();
                // Checked here because Named accepts an unknown name and returns a type that
                // matches nothing, which would hide a misspelling in the data.
                if (!Matchers().contains(name))
                    throw std::runtime_error("unknown interaction type '" + name + "'");
                // A worker that may take no order at all would leave its level without anyone to
                // do the work.
                const int limit = engine::CheckedInteger(record, "maxSimultaneousOrders", 3, 1, kMaxOrders);
                // Records keep the file's order, which GetMaxSimultaneousOrders relies on.
                data->_interactionData.emplace_back(InteractableType::Named(name), limit);
            }
        }
        if (auto it = json.find("interactionHandlers"); it != json.end()) {
            for (const auto& handler : *it) data->_interactionHandlers.push_back(handler.get<std::string>());
        }
        data->_maxOrders = engine::CheckedInteger(json, "maxOrders", 6, 1, kMaxOrders);
        data->_offsetDistance = NonNegative(json, "offsetDistance", 0.7f, kMaxDistance);
        return data;
    } catch (const std::exception& e) {
        throw std::runtime_error(where + e.what());
    }
}

void WorkerData::RegisterAssetType() {
    engine::AssetTypeRegistry::Register(AssetTypeName, [](const engine::AssetSource& source) {
        // Each call reads the file again and builds a new object, so sharing one instance between
        // workers is up to the caller.
        return std::shared_ptr<engine::Asset>(FromJson(engine::ReadJsonFile(source.file), source.assetName));
    });
}

}  // namespace Voredude::Gameplay::Workers
