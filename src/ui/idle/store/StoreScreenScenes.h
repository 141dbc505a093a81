#pragma once
// The store's scene, its card templates, the product view the offer screens share, and the
// store button of the map's HUD.
#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace Voredude::Idle::UI::Store {

class IAPItemView;

class StoreScreenScenes {
public:
    static constexpr const char* Table = "StoreScreen";
    static constexpr int SortingOrder = 620;

    static void Register();
    // The round store button, its centre `y` design units below the parent's top edge and `x`
    // from its right edge.
    static void AddOpenButton(engine::GameObject* parent, float x, float y);
    // A product view laid out as one offer (title, payouts, count-down, buy button, status line)
    // filling `parent`.
    static IAPItemView* BuildOfferView(engine::GameObject* parent);
    // The same laid out as a wide card (title and payouts left, price right) filling `parent`,
    // for an offer shown inside another screen.
    static IAPItemView* BuildCardView(engine::GameObject* parent);
    // The texts of the store's table.
    static std::string Text(const char* entry, const char* fallback);
};

}  // namespace Voredude::Idle::UI::Store
