#pragma once
// Converts gems into the soft currency a purchase lacks, then completes that purchase. Opened
// by a cost button; the screen's own cost button asks for the gems.
#include <functional>
#include <string>

#include "ui/framework/ViewKitContracts.h"
#include "ui/framework/screens/BuyScreen.h"

namespace engine::ui {
class Text;
}

namespace Voredude::UI::Screens {

class BuyCurrencyScreen : public BuyScreen {
public:
    using BuyScreen::Setup;
    void Setup(ViewKit::Cost cost, std::string analyticsLocation, std::function<void()> onAccept);

    const ViewKit::Cost& Missing() const { return _missing; }
    const ViewKit::Cost& ConvertedCost() const { return _convertedCost; }

    // Designer field.
    engine::ui::Text* _amountText = nullptr;

private:
    void Convert();
    void HandleBought();

    std::function<void()> _confirmAction;
    ViewKit::CurrencySaveData* _currencySaveData = nullptr;
    ViewKit::Cost _cost;
    ViewKit::Cost _missing;
    ViewKit::Cost _convertedCost;
    std::string _analyticsLocation;
};

// The scene of the conversion screen ("BuyCurrencyScreen", asset data/ui/screens/
// BuyCurrencyScreen.json), built in code for the design size. Nodes: "BuyCurrencyScreen/Panel/
// Amount", "BuyCurrencyScreen/Panel/CostButton" (pays the gems), "BuyCurrencyScreen/Panel/
// CloseButton" (returns without paying).
class PurchaseScreenScenes {
public:
    static constexpr const char* BuyCurrencyScreenScene = "BuyCurrencyScreen";
    static constexpr const char* BuyCurrencyScreenAsset = "BuyCurrencyScreen";
    static void Register();
    static void BuildBuyCurrencyScreen(engine::Scene& scene);
};

}  // namespace Voredude::UI::Screens
