/*
 * Walks the player through a queue of delivered upgrades, one picture and one button press at a
 * time. Build lays out the scene and fills the designer fields, the Setup without arguments hooks
 * up the button, and the Setup with the event object takes over the queue and shows its first
 * entry. From then on a press reports the current upgrade through OnUpgradeClaimed, then shows the
 * next one or closes the screen. The event object is held by bare pointer until Dispose, so it has
 * to live at least that long.
 */
#include "ui/idle/upgrades/DeliveryScreen.h"

#include "core/GameServices.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "idle/upgrades/UpgradeIdleEvents.h"
#include "ui/framework/audio/IPetShopAudioService.h"
#include "ui/framework/audio/SoundGroupIDs.h"
#include "ui/framework/audio/SoundNames.h"
#include "ui/framework/localization/ILocalizationService.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/framework/widgets/text/FlavorText.h"
#include "ui/idle/upgrades/WorkstationUIPreview.h"
#include "ui/level/screens/LevelScreens.h"
#include "ui/level/views/workstations/WorkstationAddons.h"

namespace Voredude::Idle::UI {

namespace {

using Kit = ::Voredude::UI::ScreenLayoutKit;
using ServiceLocator::GameServices;

// Over the map's interface and the upgrade screen, below the loading screen and the dialogs.
constexpr int kSortingOrder = 380;

// Without an audio service the screen simply stays silent. Forget lets the sound run on its own,
// so nothing here waits for it.
void Play(const char* sound) {
    if (auto* audio = GameServices::GetService<Audio::IPetShopAudioService>())
        audio->PlayAudio(sound, {}, ZizivodiVuruv::SoundGroupIDs::UI).Forget();
}

// A text of a table with the named arguments; the entry itself when there is no such text.
std::string Localized(const std::string& table, const std::string& entry,
                      const engine::localization::Arguments* args = nullptr) {
    // A missing service and a lookup that throws end the same way, with the entry's key as the
    // text, so a gap in the tables can't stop a delivery from being shown. Only the throwing
    // lookup is logged.
    auto* localization = GameServices::GetService<Localization::ILocalizationService>();
    if (!localization) return entry;
    try {
        return localization->GetLocalizedString(table, entry, args);
    } catch (const std::exception& e) {
        engine::Log::Error("[DeliveryScreen] No text '" + table + "/" + entry + "': " + e.what());
        return entry;
    }
}

}  // namespace

void DeliveryScreen::Setup() {
    ::Voredude::UI::UIScreen::Setup();
    // The listener id doubles as the "already hooked up" mark, so a second Setup doesn't make one
    // press claim twice.
    if (_receiveButton && !_receiveListener)
        _receiveListener = _receiveButton->OnClick().AddListener([this] { HandleReceive(); });
}

// The pointer is stored first because ShowNextUpgrade reads the queue through it. The receive
// sound belongs to the batch: later upgrades of the same queue appear without it.
void DeliveryScreen::Setup(Events::UpgradesDelivered& upgrades) {
    _upgradesDelivered = &upgrades;
    ShowNextUpgrade();
    Play(ZizivodiVuruv::SoundNames::ITEMRECEIVE);
}

void DeliveryScreen::ShowNextUpgrade() {
    if (!_upgradesDelivered || !_upgradesDelivered->HasUpgrades()) return;
    // Dequeue takes the entry out of the event's own queue, so HasUpgrades afterwards speaks only
    // of upgrades not yet shown.
    _currentUpgrade = _upgradesDelivered->Dequeue();
    if (_itemSlot) {
        // The previous upgrade's preview has to go first, or the pictures would pile up in the
        // slot.
        for (auto* child : _itemSlot->GetGameObject().Children()) engine::GameObject::Destroy(child);
    }
    // The station's name is shown as written, never read as a format of its own.
    const std::string name = Localized(CatalogScreenTableName, _currentUpgrade.DataSetId);
    // Two tables are involved: the station's name comes from the catalogue's table, the sentence
    // around it from this screen's own.
    const engine::localization::Arguments args{{"Workstation", name}};
    if (_titleFlavorText) _titleFlavorText->SetText(Localized(TableName, "title_text", &args));
    if (!_itemSlot) return;
    auto* preview = WorkstationUIPreview::Create(_itemSlot->GetGameObject(), _currentUpgrade.DataSetId);
    // Without a preview the title and the button still work, so the upgrade can be claimed with an
    // empty slot.
    if (!preview) {
        engine::Log::Error("Missing preview for the delivered workstation " + _currentUpgrade.DataSetId);
        return;
    }
    if (preview->Addons()) preview->Addons()->EnableUpgrade(_currentUpgrade.Level);
    // Alpha drops to 0 before the tween starts, so each new picture fades in from nothing instead
    // of continuing from the last one's full alpha.
    _itemSlot->SetAlpha(0);
    engine::tween::Fade(_itemSlot, 1, _itemFadeDuration);
}

void DeliveryScreen::HandleReceive() {
    Play(ZizivodiVuruv::SoundNames::ITEMBOXOPEN);
    // Listeners receive a reference to this copy. It keeps its values through the whole Emit, even
    // if _currentUpgrade is overwritten meanwhile.
    const auto claimed = _currentUpgrade;
    OnUpgradeClaimed.Emit(claimed);
    // Checked after the Emit. With three upgrades, Setup takes the first and leaves two; the first
    // and second presses show those, and the third finds the queue empty and closes.
    if (_upgradesDelivered && _upgradesDelivered->HasUpgrades())
        ShowNextUpgrade();
    else
        Close();
}

void DeliveryScreen::Dispose() {
    // The listener captures this, so it is removed before the screen goes away. Clearing the id
    // lets a later Setup hook up the button again.
    if (_receiveButton && _receiveListener) _receiveButton->OnClick().RemoveListener(_receiveListener);
    _receiveListener = 0;
    _upgradesDelivered = nullptr;
    ::Voredude::UI::UIScreen::Dispose();
}

void DeliveryScreen::Build(engine::Scene& scene) {
    auto [root, screen] = Kit::ScreenRoot<DeliveryScreen>(scene, SceneName, kSortingOrder);
    Kit::Panel(Kit::Fill(root, "Dim"), {0.03f, 0.06f, 0.08f, 0.6f});
    auto* panel = Kit::Place(root, "Panel", {0.5f, 0.5f}, {940, 1180});
    Kit::Panel(panel, Kit::kPaper, 56);
    engine::GameObject* p = &panel->GetGameObject();
    Kit::Label(Kit::Place(p, "Truck", {0.5f, 1}, {200, 150}, {0, -100}), Gameplay::UI::SpriteTag("box"), 110,
               Kit::kInk);
    auto* titleRect = Kit::Place(p, "Title", {0.5f, 1}, {860, 150}, {0, -250});
    titleRect->GetGameObject().AddComponent<engine::ui::CanvasGroup>();
    auto* title = titleRect->GetGameObject().AddComponent<::Voredude::UI::FlavorText>();
    title->_text = Kit::Label(Kit::Fill(&titleRect->GetGameObject(), "Text"), "", 54, Kit::kInk, true);
    screen->_titleFlavorText = title;
    auto* stage = Kit::Place(p, "Stage", {0.5f, 0.5f}, {760, 560}, {0, -10});
    Kit::Panel(stage, Kit::kMist, 44);
    auto* slot = Kit::Place(&stage->GetGameObject(), "ItemSlot", {0.5f, 0}, {10, 10}, {0, 70});
    screen->_itemSlot = slot->GetGameObject().AddComponent<engine::ui::CanvasGroup>();
    screen->_receiveButton = Kit::PillButton(
        p, "ReceiveButton",
        Gameplay::UI::SpriteTag("check") + " " + Gameplay::UI::LocalizedText(TableName, "receive", "Receive"),
        {0.5f, 0}, {560, 150}, {0, 120}, Kit::kLeaf, Kit::kPaper);
    // Activation comes last, once the slot, title and button fields are assigned.
    root->SetActive(true);
}

}  // namespace Voredude::Idle::UI
