/*
 * Shows two saves side by side and reports which one the player keeps. RegisterScene supplies the
 * builder that creates the cards and buttons and assigns them to the screen; Setup() hooks the
 * buttons, and the Setup that takes the conflict stores it and fills both cards. A press ends in
 * Choose, which gives the handler both saves and the picked one, then closes the screen. The
 * conflict must be handed over before a press, because the picked save is taken from it.
 */
#include "ui/idle/front/SaveDetectedScreen.h"

#include <algorithm>
#include <vector>

#include "economy/currencies/CurrencySaveData.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "idle/save/IdleSaveData.h"
#include "persistence/save/CoreSaveData.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveData.h"
#include "ui/framework/screens/LocalizedEntryLabel.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/idle/front/FrontScreenScenes.h"

namespace Voredude::UI::Screens {

using SaveService::SaveConflictInfo;

// ---- card ----

int32_t SaveDetectedCard::CompletedLevels(const SaveService::SaveData& save, const std::string& petShopKey) {
    // Read without GetData(key), which would add a default record to a save that is only shown.
    const auto* petShops = save.GetData<SaveService::PetShopSaveData>();
    // No shop data and no record for the key both count as nothing completed, so the card then
    // shows level 1.
    if (!petShops) return 0;
    std::vector<SaveService::PetShopSaveData::Data> records;
    petShops->GetAllData(records);
    for (const auto& record : records)
        if (record.PetShopKey == petShopKey) return record.LevelsCompleted;
    return 0;
}

std::string SaveDetectedCard::ActivePetShopKey(const SaveService::SaveData& save) {
    // The map's record of the shop being played.
    if (const auto* idle = save.GetData<Idle::Save::IdleSaveData>(); idle && !idle->ActivePetShop().empty())
        return idle->ActivePetShop();
    // A save without it: the first shop (by key) not completed yet, else the last one.
    const auto* petShops = save.GetData<SaveService::PetShopSaveData>();
    std::vector<SaveService::PetShopSaveData::Data> records;
    if (petShops) petShops->GetAllData(records);
    // Sorts the local list, so the save keeps its own order. With A completed and B and C open,
    // the result is B; with all three completed it is C; without records it is the default key.
    std::sort(records.begin(), records.end(),
              [](const auto& a, const auto& b) { return a.PetShopKey < b.PetShopKey; });
    for (const auto& record : records)
        if (!record.IsCompleted) return record.PetShopKey;
    return records.empty() ? SaveService::PetShopSaveData::DefaultPetShopKey : records.back().PetShopKey;
}

// A null save leaves the labels as the scene built them: figures at 0 and no save time.
void SaveDetectedCard::Setup(const SaveService::SaveDataPtr& saveData) {
    _saveData = saveData;
    if (!saveData) return;
    _activePetShopKey = ActivePetShopKey(*saveData);
    int32_t coins = 0, gems = 0;
    if (const auto* wallet = saveData->GetData<Currencies::CurrencySaveData>()) {
        for (const auto& entry : wallet->CurrencyData()) {
            // An entry without a currency type is passed over before its id is compared. A
            // currency the wallet does not list shows as 0.
            if (!entry.CurrencyType()) continue;
            if (entry.CurrencyId() == _coinCurrencyType) coins = entry.Amount();
            if (entry.CurrencyId() == _gemsCurrencyType) gems = entry.Amount();
        }
    }
    if (_coinsText) _coinsText->SetText(std::to_string(coins));
    if (_gemsText) _gemsText->SetText(std::to_string(gems));
    // The level the save has reached: one past the completed ones.
    const int64_t reached = static_cast<int64_t>(CompletedLevels(*saveData, _activePetShopKey)) + 1;
    // Counted in 64 bits so that adding one cannot overflow the largest int32_t; 3 completed
    // levels show as 4.
    if (_levelsPlayedText) _levelsPlayedText->SetText(std::to_string(reached));
    if (_lastSaveText) {
        const auto* core = saveData->GetData<SaveService::CoreSaveData>();
        _lastSaveText->SetText(core ? core->SaveTimeLocal().ToString(TimeFormat) : "");
    }
    // The picture is a sprite tag in a text label, which needs the rich text that Glyph switches
    // on.
    if (_thumbnail)
        _thumbnail->SetText(_activePetShopKey == SaveService::PetShopSaveData::DefaultPetShopKey
                                ? "<sprite name=\"shop\">"
                                : "<sprite name=\"house\">");
}

// ---- screen ----

void SaveDetectedScreen::Setup() {
    UIScreen::Setup();
    // The player must pick a save; there is nothing to return to.
    SetUseBackKeyToReturn(false);
    // A listener id of 0 means not attached, so a repeated Setup does not add a second listener to
    // the button.
    if (_deviceConfirmButton && !deviceListener_)
        deviceListener_ =
            _deviceConfirmButton->OnClick().AddListener(this, &SaveDetectedScreen::ChooseDeviceSave);
    if (_cloudConfirmButton && !cloudListener_)
        cloudListener_ =
            _cloudConfirmButton->OnClick().AddListener(this, &SaveDetectedScreen::ChooseCloudSave);
}

// Keeps the conflict as well as filling the cards, since Choose later passes the same two saves
// on. It does not reset chosen_, so a screen that has reported a choice reports no other.
void SaveDetectedScreen::Setup(SaveConflictInfo conflictInfo, ChoiceHandler onSaveChosen) {
    _conflictInfo = std::move(conflictInfo);
    _onSaveChosen = std::move(onSaveChosen);
    if (_deviceSaveCard) _deviceSaveCard->Setup(_conflictInfo.LocalSave);
    if (_cloudSaveCard) _cloudSaveCard->Setup(_conflictInfo.RemoteSave);
}

// Reached from Dispose and from OnDestroy; zeroing the ids makes a second run do nothing. A button
// may be destroyed ahead of the screen, hence the check before each removal.
void SaveDetectedScreen::Unwire() {
    if (deviceListener_ && _deviceConfirmButton && !_deviceConfirmButton->IsDestroyed())
        _deviceConfirmButton->OnClick().RemoveListener(deviceListener_);
    if (cloudListener_ && _cloudConfirmButton && !_cloudConfirmButton->IsDestroyed())
        _cloudConfirmButton->OnClick().RemoveListener(cloudListener_);
    deviceListener_ = cloudListener_ = 0;
}

void SaveDetectedScreen::Dispose() {
    UIScreen::Dispose();
    Unwire();
}

void SaveDetectedScreen::OnDestroy() {
    Unwire();
}

void SaveDetectedScreen::ChooseDeviceSave() {
    Choose(_conflictInfo.LocalSave);
}

void SaveDetectedScreen::ChooseCloudSave() {
    Choose(_conflictInfo.RemoteSave);
}

void SaveDetectedScreen::Choose(const SaveService::SaveDataPtr& picked) {
    // One choice only: a second press while the screen fades out changes nothing.
    if (chosen_) return;
    // Set before the handler runs, so a press that arrives from within it is ignored too.
    chosen_ = true;
    if (_onSaveChosen) {
        _onSaveChosen(
            SaveConflictInfo::CreateResolve(_conflictInfo.LocalSave, _conflictInfo.RemoteSave, picked));
    } else {
        engine::Log::Warning("[SaveDetectedScreen] A save was picked, but nobody asked for the choice");
    }
    CloseSelf();
}

// ---- scene ----

namespace {

using Kit = ScreenLayoutKit;
using engine::GameObject;
using engine::Vector2;
using engine::ui::Text;

// Ties a label to an entry of the front screens' string table and returns it, so the call can wrap
// the label's creation.
Text* Localized(Text* label, const char* entry) {
    label->GetGameObject().AddComponent<LocalizedEntryLabel>()->SetTableReference(
        Idle::UI::FrontScreenScenes::Table, entry);
    return label;
}

// Draws an icon as text: the name becomes a sprite tag at 80% of the box, so a box of 150 gets a
// text size of 120.
Text* Glyph(GameObject* parent, const char* name, const char* glyph, float size, Vector2 anchor,
            Vector2 offset) {
    auto* label = Kit::Label(Kit::Place(parent, name, anchor, {size, size}, offset),
                             std::string("<sprite name=\"") + glyph + "\">", size * 0.8f, Kit::kInk);
    label->SetRichText(true);
    return label;
}

// Builds one card and assigns the labels that SaveDetectedCard::Setup writes to. With x at -235
// and 235 the cards stand 470 apart, which for a width of 430 leaves 40 between them.
SaveDetectedCard* Card(GameObject* parent, const char* name, const char* entry, const char* heading,
                       float x) {
    auto* rect = Kit::Place(parent, name, {0.5f, 0.5f}, {430, 720}, {x, 20});
    Kit::Panel(rect, Kit::kMist, 36);
    GameObject* c = &rect->GetGameObject();
    auto* card = c->AddComponent<SaveDetectedCard>();
    Localized(Kit::Label(Kit::Place(c, "Heading", {0.5f, 1}, {400, 90}, {0, -60}), heading, 46,
                         Kit::kDeepTeal, true),
              entry);
    card->_thumbnail = Glyph(c, "Thumbnail", "shop", 150, {0.5f, 1}, {0, -200});
    // One row per figure: its glyph or name on the left, the value on the right.
    auto row = [&](const char* rowName, float y) {
        auto* r = Kit::Place(c, rowName, {0.5f, 1}, {380, 80}, {0, y});
        return &r->GetGameObject();
    };
    auto value = [&](GameObject* r) {
        return Kit::Label(Kit::Place(r, "Value", {1, 0.5f}, {220, 80}, {-110, 0}), "0", 44, Kit::kInk, true,
                          engine::ui::TextAnchor::MiddleRight);
    };
    // The rows step down by 90 with a height of 80, which leaves 10 between them.
    auto* coins = row("Coins", -340);
    Glyph(coins, "Icon", "coins", 70, {0, 0.5f}, {40, 0});
    card->_coinsText = value(coins);
    auto* gems = row("Gems", -430);
    Glyph(gems, "Icon", "gems", 70, {0, 0.5f}, {40, 0});
    card->_gemsText = value(gems);
    auto* level = row("Level", -520);
    Localized(Kit::Label(Kit::Place(level, "Name", {0, 0.5f}, {180, 80}, {90, 0}), "Level", 40, Kit::kInk,
                         false, engine::ui::TextAnchor::MiddleLeft),
              "save_level");
    card->_levelsPlayedText = value(level);
    card->_lastSaveText =
        Kit::Label(Kit::Place(c, "LastSave", {0.5f, 1}, {400, 70}, {0, -620}), "", 34, Kit::kInk);
    return card;
}

}  // namespace

// Registers a builder under the scene name; the objects come into being when the builder runs, not
// here.
void SaveDetectedScreen::RegisterScene() {
    engine::SceneRegistry::Register(SceneName, [](engine::Scene& scene) {
        auto [root, screen] = Kit::ScreenRoot<SaveDetectedScreen>(
            scene, SceneName, Idle::UI::FrontScreenScenes::SaveDetectedSortingOrder);
        auto* panel = Kit::PopupPanel(root, {1000, 1240});
        GameObject* p = &panel->GetGameObject();
        Localized(Kit::Label(Kit::Place(p, "Title", {0.5f, 1}, {900, 140}, {0, -100}),
                             "Which save do you want to keep?", 54, Kit::kInk, true),
                  "save_title");
        screen->_deviceSaveCard = Card(p, "DeviceCard", "save_device", "This device", -235);
        screen->_cloudSaveCard = Card(p, "CloudCard", "save_cloud", "Cloud", 235);
        auto button = [&](const char* name, const char* entry, const char* text, float x,
                          engine::Color color) {
            auto* b = Kit::PillButton(p, name, text, {0.5f, 0}, {420, 140}, {x, 110}, color, Kit::kPaper);
            // The child name must match what PillButton creates, as the result is used directly.
            Localized(b->GetGameObject().Find("Label")->GetComponent<Text>(), entry);
            return b;
        };
        screen->_deviceConfirmButton =
            button("DeviceConfirmButton", "save_keep", "Keep this one", -235, Kit::kTeal);
        screen->_cloudConfirmButton =
            button("CloudConfirmButton", "save_take", "Take this one", 235, Kit::kLeaf);
        // Switched on last, when the cards and buttons are already assigned to the screen.
        root->SetActive(true);
    });
}

}  // namespace Voredude::UI::Screens
