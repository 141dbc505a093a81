#pragma once
// The need-funds popup (scene "NeedFundsScreen"): a price the player pressed cannot be paid, not
// even by converting gems. The map's hub opens it on NeedFundsEvent with what is missing,
// converted into gems; it says how much that is ("12 Gems") and offers the store, which opens
// over the map as this popup closes (no pause: the price was pressed on a screen that already
// stopped play). "Not now" and the back key close it with nothing else.
#include "engine/core/Signal.h"
#include "engine/core/TaskFwd.h"
#include "ui/framework/ViewKitContracts.h"
#include "ui/framework/screens/UIScreen.h"
#include "ui/level/screens/LevelScreens.h"

namespace engine {
class Scene;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui
namespace Voredude::View {
class UIFader;
}

namespace Voredude::UI {

struct ScreenData;

class NeedFundsScreen final : public UIScreen {
public:
    static constexpr const char* SceneName = "NeedFundsScreen";
    static constexpr const char* TableName = "NeedFundsScreen";
    static constexpr int SortingOrder = 520;

    // The screen data the map's hub opens.
    static const ScreenData& Data();
    static void Build(engine::Scene& scene);

    void Setup(const ViewKit::Cost& cost);
    // The missing amounts in words, in the current language.
    void UpdateCurrencyText();
    void SetVisibility(VisibilityState state) override;
    void Dispose() override;
    const ViewKit::Cost& MissingCost() const { return _cost; }

    // Designer fields.
    View::UIFader* _uiFader = nullptr;
    engine::ui::Text* _amountText = nullptr;
    engine::ui::Button* _storeButton = nullptr;
    engine::ui::Button* _closeButton = nullptr;
    const ScreenData* _storeScreenData = nullptr;

private:
    engine::Task<> OpenStoreAndCloseSelfAsync();

    ViewKit::Cost _cost;
    Gameplay::UI::ClickBindings _handlers;
    engine::ScopedConnection _localeChanged;
    bool _openingStore = false;
};

}  // namespace Voredude::UI
