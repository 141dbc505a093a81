#pragma once
// Floating feedback over the level: each finished service, finished shopping trip and earned
// heart makes icons rise over the client or pet. An icon that stands for what the level's goal
// counts then flies to the HUD's goal icon, and OnGoalFeedbackReachedUI carries it there, so
// the goal bar advances when it arrives; the others shrink away where they rose.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "level/stations/FeatureSwitches.h"

namespace Voredude {
class ModularMechanic;
}
namespace Voredude::Gameplay::Clients {
class Client;
}
namespace Voredude::Gameplay::Goals {
class Goal;
}
namespace Voredude::Gameplay::Events {
class ServiceFinishedEvent;
class ShoppingFinishedEvent;
class HeartEvent;
}  // namespace Voredude::Gameplay::Events

namespace Voredude::Gameplay::UI {

class GameplayFeedbackUI;

// Where a client stands in the world. The clients' side of the level publishes it in the game
// services; while none is registered, feedback that rises over a client is not shown.
class IClientPositionProvider {
public:
    virtual ~IClientPositionProvider() = default;
    // None for a client that is not in the scene.
    virtual std::optional<engine::Vector3> ClientPosition(const Clients::Client* client) const = 0;
};

class GameplayFeedbackUISpawner : public engine::Behaviour {
public:
    using FeedbackTemplate = std::function<GameplayFeedbackUI*(engine::GameObject* parent, engine::Vector3)>;

    engine::Signal<GameplayFeedbackUI*> OnGoalFeedbackReachedUI;

    // Keeps the three and starts listening to the level's payments and hearts.
    void Setup(engine::GameObject* parent, engine::GameObject* goalUIPosition, const Goals::Goal* goal);
    void Dispose();
    bool IsListening() const { return _listening; }

    GameplayFeedbackUI* SpawnGameplayFeedbackUI(engine::Vector3 position, engine::GameObject* parent);
    GameplayFeedbackUI* SpawnAndMoveVertically(engine::Vector3 position, engine::GameObject* parent);
    // The main camera's screen point of the world position moved by the offsets; the position
    // itself when there is no main camera.
    engine::Vector3 GetScreenPosition(engine::Vector3 position, float horizontalOffset,
                                      float verticalOffset) const;

    void HandleServiceFinished(Events::ServiceFinishedEvent* e);
    void HandleShoppingFinished(Events::ShoppingFinishedEvent* e);
    void HandleHeart(Events::HeartEvent* e);

    // Designer fields. Gameplay feedback UI (world units):
    float _horizontalFeedbackSpawnOffset = 1;
    float _clientFeedbackSpawnOffset = 2.6f;
    float _petFeedbackSpawnOffset = 1.3f;
    // Icons (emoji sprite names) and the item template:
    std::string _coinSprite = "coins";
    std::string _smileSprite = "smiles";
    std::string _heartSprite = "hearts";
    std::string _clientsSprite = "person";
    FeedbackTemplate _feedbackTemplate;
    // Mechanics: smiles and hearts show only while their switch is on (none: off). A switch
    // given here wins over the referenced one, which is loaded on first use.
    const ModularMechanic* _smileMechanic = nullptr;
    const ModularMechanic* _heartMechanic = nullptr;
    void SetMechanicReferences(ModularMechanicReference smile, ModularMechanicReference heart) {
        _smileSwitch.SetReference(std::move(smile));
        _heartSwitch.SetReference(std::move(heart));
    }

protected:
    void OnDestroy() override { Dispose(); }

private:
    void Spawn(std::optional<engine::Vector3> world, float horizontalOffset, float verticalOffset,
               const std::string& icon, int increment, const char* goalKind);
    void MoveFeedbackToObjective(GameplayFeedbackUI* item);
    std::optional<engine::Vector3> ClientPosition(const Clients::Client* client) const;

    bool SmilesOn() const;
    bool HeartsOn() const;

    Stations::FeatureSwitch _smileSwitch;
    Stations::FeatureSwitch _heartSwitch;
    engine::Ref<engine::GameObject> _parent;
    engine::Ref<engine::GameObject> _goalUIPosition;
    std::string _goalType;
    bool _listening = false;
};

}  // namespace Voredude::Gameplay::UI
