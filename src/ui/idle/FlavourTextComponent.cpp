/*
 * Chooses the line a speech bubble shows and builds that bubble. Create puts the component on the
 * speaker and the tooltip on the popup canvas; from then on a show of the tooltip runs UpdateText,
 * which rebuilds the list of keys the save allows, draws one and puts its localised string in the
 * bubble. The list is rebuilt for every draw, so progress made between two shows counts without
 * any notification. Without the lines, the shop provider or the save the list stays empty and the
 * bubble blank.
 */
#include "ui/idle/FlavourTextComponent.h"

#include <algorithm>

#include "core/GameServices.h"
#include "core/utilities/CollectionExtensions.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "idle/petshop/IPetShopDataProvider.h"
#include "idle/petshop/PetShopBundleData.h"
#include "idle/petshop/PetShopDataSet.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveData.h"
#include "ui/framework/localization/ILocalizationService.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/framework/tooltips/Tooltip.h"
#include "ui/framework/widgets/transitions/UIFader.h"
#include "ui/idle/FlavourTextData.h"
#include "ui/level/views/clients/ClientView.h"

namespace Voredude::Idle {

using ServiceLocator::GameServices;

void FlavourTextComponent::Start() {
    // The first draw happens here too, so a key is current before the bubble first opens; that
    // opening draws again.
    if (_tooltip) _shown = _tooltip->OnShown.Connect([this] { UpdateText(); });
    UpdateText();
}

// With a speaker, the tooltip sits on another object and can outlive this component; its handler
// holds a bare this.
void FlavourTextComponent::OnDestroy() {
    _shown.Disconnect();
}

void FlavourTextComponent::FindAvailableFlavourTexts() {
    // Emptied before the early return, so a missing service leaves no lines from an earlier draw.
    _availableFlavourTextKeys.clear();
    auto* shops = GameServices::GetService<PetShop::IPetShopDataProvider>();
    auto* save = GameServices::GetService<SaveService::ISaveService>();
    auto* progress =
        save && save->SaveData() ? save->SaveData()->GetData<SaveService::PetShopSaveData>() : nullptr;
    if (!_flavourTextData || !shops || !progress) return;
    for (const auto& shop : shops->PetShopDataSet().PetShops()) {
        if (!shop) continue;
        const std::string& key = shop->PetShopKeyText();
        // The shops after the first locked one say nothing yet.
        if (!shops->IsPetShopUnlocked(key)) break;
        // The ranges are in level numbers from 1: with 4 levels completed the player faces level
        // 5.
        const int nextLevel = progress->GetData(key).LevelsCompleted + 1;
        for (auto& entry : _flavourTextData->GetValidFlavourTexts(nextLevel, key))
            _availableFlavourTextKeys.push_back(std::move(entry));
    }
    // A choice never repeats the line just shown.
    if (_availableFlavourTextKeys.size() > 1)
        if (auto it = std::find(_availableFlavourTextKeys.begin(), _availableFlavourTextKeys.end(),
                                _currentFlavourTextKey);
            it != _availableFlavourTextKeys.end())
            _availableFlavourTextKeys.erase(it);
}

void FlavourTextComponent::UpdateText() {
    FindAvailableFlavourTexts();
    if (_availableFlavourTextKeys.empty()) {
        // With no key current, the next draw has nothing to exclude.
        _currentFlavourTextKey.clear();
        if (_tooltipText) _tooltipText->SetText("");
        return;
    }
    // The list cannot be empty here, and the key is recorded before the text is looked up.
    _currentFlavourTextKey = Utilities::CollectionExtensions::GetRandom(_availableFlavourTextKeys, _random);
    auto* localization = GameServices::GetService<Localization::ILocalizationService>();
    if (_tooltipText && localization && _flavourTextData)
        _tooltipText->SetText(
            localization->GetLocalizedString(_flavourTextData->CharacterTableKeys(), _currentFlavourTextKey));
}

// Without a character the component lands on the bubble itself, with no anchor and no tap
// receiver.
FlavourTextComponent* FlavourTextComponent::Create(engine::GameObject* popups, engine::GameObject* character,
                                                   std::shared_ptr<const FlavourTextData> data) {
    using Kit = ::Voredude::UI::ScreenLayoutKit;
    auto* rect = engine::ui::CreateRect("FlavourText", popups);
    rect->SetSizeDelta({660, 190});
    // Placed by screen point from the bottom left, its bottom (the tail) at the point.
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0.5f, 0});
    auto* go = &rect->GetGameObject();
    go->SetActive(false);
    Kit::Panel(rect, Kit::kPaper, 60);
    // The bubble's tail points down at the speaker.
    auto* tail = Kit::Place(go, "Tail", {0.5f, 0}, {56, 56}, {0, 4});
    Kit::Panel(tail, Kit::kPaper, 10);
    // A square of side 56 turned by 45 degrees reaches about 40 from its centre, which sits 4
    // above the bubble's lower edge, so about 36 of it points out below.
    tail->GetGameObject().SetRotation(45);
    auto* group = go->AddComponent<engine::ui::CanvasGroup>();
    // Taps on the bubble pass through to the map under it.
    group->SetBlocksRaycasts(false);
    auto* fader = go->AddComponent<::Voredude::View::UIFader>();
    fader->_canvasGroup = group;
    fader->_fadeDuration = 0.2f;
    auto* tooltip = go->AddComponent<::Voredude::UI::MessageTooltip>();
    tooltip->_uiFader = fader;
    tooltip->_tooltipDuration = 3;
    // Chosen before a station's card when both lie under the tap.
    tooltip->_sortOrder = -1;
    auto* text = Kit::Label(Kit::Place(go, "Text", {0.5f, 0.5f}, {610, 170}), "", 40, Kit::kInk, false);
    text->SetWordWrapping(true);
    tooltip->_message = text;
    // On the speaker, which is always there: it starts with the map, ready for the first tap.
    auto* flavour = (character ? character : go)->AddComponent<FlavourTextComponent>();
    flavour->_flavourTextData = std::move(data);
    flavour->_tooltip = tooltip;
    flavour->_tooltipText = text;
    if (character) {
        auto* anchor = go->AddComponent<Gameplay::Clients::View::PopupAnchor>();
        anchor->_target = character;
        // Raises the followed point 2.3 above the speaker's position, where the tail then points.
        anchor->_offset = {0, 2.3f, 0};
        anchor->KeepBetweenTheHudBars();
        anchor->_keepAfterTarget = false;
        character->AddComponent<::Voredude::UI::TooltipCallbackReceiver>()->_tooltip = tooltip;
    }
    // Left inactive and fully transparent, so nothing shows until the tooltip opens.
    go->SetActive(true);
    group->SetAlpha(0);
    go->SetActive(false);
    return flavour;
}

}  // namespace Voredude::Idle
