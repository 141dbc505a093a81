#pragma once
// The offer for a player who struggles: one product of the purchase service that fits the
// level's goal (more coins for a coins goal, hearts for hearts, and so on), shown inside the
// level start screen of a hard level and inside the lose screen. It shows only while its
// feature switch is on and the goal has a product of its own; a purchase hides it and tells
// where it was bought.
#include <optional>
#include <string>

#include "core/ModularMechanicReference.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class GameObject;
}
namespace Voredude::Gameplay::Goals {
class Goal;
}
namespace Voredude::Idle::UI::Store {
class IAPItemView;
}

namespace Voredude::UI {

class StruggleBundleAnimations;

class StruggleBundleView : public engine::Behaviour {
public:
    static constexpr const char* ProductPrefix = "com.devivozi.voredude.iap.diversity.";
    static constexpr const char* Source = "StruggleBundle";

    // The word of the goal's exact class ("coins", "hearts", "smiles", "clients"); a subclass
    // of one of those has none.
    static std::optional<std::string> GoalWord(const Gameplay::Goals::Goal& goal);

    void SetStruggleBundleProduct(const Gameplay::Goals::Goal* goal);
    // The same for a goal known by its word (none when its class has no product) and its class
    // name, for a screen that outlives the level's goal.
    void SetStruggleBundleProduct(const std::optional<std::string>& goalWord, const std::string& goalClass);
    void SetInformation(std::string location) { _location = std::move(location); }
    void HandlePurchaseComplete();

    const std::string& Location() const { return _location; }
    // The product on offer; empty while none is.
    const std::string& ProductId() const { return _productId; }

    // Builds the view (hidden) under `parent`: a card of the given size at `offset` from the
    // bottom middle, entering from below.
    static StruggleBundleView* Build(engine::GameObject* parent, float width, float height, float bottom);

    // Designer fields.
    Idle::UI::Store::IAPItemView* _iapItemView = nullptr;
    ModularMechanicReference _modularMechanicReference{"modular-mechanic", "StruggleOfferMechanic"};

private:
    void Hide();

    std::string _location;
    std::string _productId;
};

}  // namespace Voredude::UI
