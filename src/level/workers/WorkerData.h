#pragma once
// One kind of worker's designer data: its states, the tasks it may perform, the targets it may
// be ordered to with their per-target limits, its animation lengths and its order limits.
// Read from bundle assets of type "WorkerData"; class names resolve through the type registry.
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/bundles/Asset.h"
#include "level/workers/WorkerAnimationData.h"

namespace Voredude::Gameplay {
class IInteractable;
}
namespace Voredude::Gameplay::Workstations {
class GameplayTask;
}

namespace Voredude::Gameplay::Workers {

// A class of interactable, matched is-a: that class, a subclass, or an implementer.
struct InteractableType {
    std::string Name;
    std::function<bool(IInteractable*)> Matches;

    template <typename T>
    static InteractableType Of(std::string name) {
        return {std::move(name), [](IInteractable* target) { return dynamic_cast<T*>(target) != nullptr; }};
    }
    // The type registered under the name, or one matching nothing when the name is unknown.
    static InteractableType Named(const std::string& name);
    // Lets a data file name T.
    template <typename T>
    static void Register(const std::string& name) {
        RegisterMatcher(name, Of<T>(name).Matches);
    }
    static void RegisterMatcher(const std::string& name, std::function<bool(IInteractable*)> matches);
};

class WorkerData : public engine::Asset {
public:
    static constexpr const char* AssetTypeName = "WorkerData";

    struct InteractionData {
        InteractionData() = default;
        InteractionData(InteractableType type, int maxSimultaneousOrders)
            : _type(std::move(type)), _maxSimultaneousOrders(maxSimultaneousOrders) {}
        const InteractableType& Type() const { return _type; }
        int MaxMaxSimultaneousOrders() const { return _maxSimultaneousOrders; }

    private:
        InteractableType _type;
        int _maxSimultaneousOrders = 3;
    };

    const std::vector<std::string>& States() const { return _states; }
    const WorkerAnimationData& AnimationData() const { return _animationData; }
    const std::vector<InteractionData>& Interactions() const { return _interactionData; }
    // The interaction handler classes in the order they are tried.
    const std::vector<std::string>& InteractionHandlers() const { return _interactionHandlers; }
    int MaxOrders() const { return _maxOrders; }
    float OffsetDistance() const { return _offsetDistance; }

    bool CanInteract(IInteractable* target) const;
    // Exact class: a subclass of an allowed task does not match.
    bool CanPerformTask(const Workstations::GameplayTask* task) const;
    // The limit of the first record whose type the target is; 0 when none matches.
    int GetMaxSimultaneousOrders(IInteractable* target) const;

    // The offset distance keeps its value.
    void Initialize(std::vector<std::string> states, std::vector<std::type_index> availableTasks,
                    WorkerAnimationData animationData, std::vector<InteractionData> interactionData,
                    int maxOrders);

    // Throws std::runtime_error naming the asset and the field when the document is wrong.
    static std::shared_ptr<WorkerData> FromJson(const nlohmann::json& json, const std::string& assetName);
    static void RegisterAssetType();

private:
    std::vector<std::string> _states;
    std::vector<std::type_index> _availableTasks;
    WorkerAnimationData _animationData;
    std::vector<InteractionData> _interactionData;
    std::vector<std::string> _interactionHandlers;
    int _maxOrders = 6;
    float _offsetDistance = 0.7f;
};

}  // namespace Voredude::Gameplay::Workers
