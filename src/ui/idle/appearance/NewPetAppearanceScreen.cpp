/*
 * Shows a player each newly unlocked pet look and claims it on OK. CheckForNewAppearances queues
 * one idle event per new look; when the event executes, it opens the screen, hands it the look's
 * id and waits until the screen is disposed before it reports itself finished. On the screen,
 * AnimateStart brings in the panel and the character, then ShowPet fades in the pet and only
 * afterwards enables OK. The set behind Queued() links the two ends: an id enters it at dispatch
 * and leaves it when its event ends.
 */
#include "ui/idle/appearance/NewPetAppearanceScreen.h"

#include <set>
#include <vector>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/render/EmojiSprites.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "idle/events/IdleEventCommands.h"
#include "level/pets/ISkinService.h"
#include "level/rules/pets/PetSize.h"
#include "level/rules/pets/appearances/IPetAppearanceFactory.h"
#include "level/rules/pets/appearances/PetAppearance.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveData.h"
#include "ui/framework/localization/ILocalizationService.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/framework/screens/ScreenData.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/framework/widgets/animations/CharacterWithGlow.h"
#include "ui/level/views/clients/ViewDataFile.h"

namespace Voredude::Idle::UI {

namespace {

using Kit = ::Voredude::UI::ScreenLayoutKit;
using ServiceLocator::GameServices;
namespace Pets = Gameplay::Pets;
namespace tw = engine::tween;

constexpr int kSortingOrder = 358;

std::string Text(const char* entry, const char* fallback) {
    return Gameplay::UI::LocalizedText(NewPetAppearanceScreen::TableName, entry, fallback);
}

// The picture and tint of a pet model (data/views/PetModels.json, as the pets in the levels).
struct ModelLook {
    std::string skin;
    engine::Color tint{1, 1, 1, 1};
};

// The JSON is read once, at the first call, and kept for the rest of the run. A model that is not
// listed gives an empty skin and a white tint; SetPetAppearance takes the empty skin as the sign
// that there is no picture.
ModelLook LookOf(const std::string& model) {
    static const nlohmann::json models = [] {
        auto json = Gameplay::ViewData::ReadViewData("PetModels.json");
        return json.is_object() ? json.value("models", nlohmann::json::object()) : nlohmann::json::object();
    }();
    ModelLook look;
    auto it = models.find(model);
    if (it == models.end() || !it->is_object()) return look;
    look.skin = it->value("skin", std::string());
    // A missing tint, or one that does not parse as a colour, leaves the picture white, which
    // keeps its own colours.
    if (auto tint = it->value("tint", std::string()); !tint.empty())
        if (auto color = Gameplay::ViewData::ParseHexColor(tint)) look.tint = *color;
    return look;
}

// Looks queued and not yet through their screen: a load and a level's end close together queue
// a look once.
std::set<std::string>& Queued() {
    static std::set<std::string> queued;
    return queued;
}

// Sizes match by name as well as by address, so two separately loaded copies of one size count as
// equal. Two nulls do not match: an unknown size must not pick up the scale of an entry that
// failed to load.
bool SameSize(const Pets::PetSize* a, const Pets::PetSize* b) {
    return a && b && (a == b || a->Name() == b->Name());
}

}  // namespace

// ---- Screen --------------------------------------------------------------------------------

std::pair<std::string, engine::Color> NewPetAppearanceScreen::ModelPicture(const std::string& model) {
    const ModelLook look = LookOf(model);
    return {look.skin, look.tint};
}

void NewPetAppearanceScreen::Setup() {
    ::Voredude::UI::UIScreen::Setup();
    _handlers.Clear();
    _handlers.Add(_okButton, [this] { HandleOkClick(); });
    // OK takes taps once the pet is shown: a look is claimed by a player who has seen it.
    if (_okButton) _okButton->SetInteractable(false);
    _claimed = false;
}

// Starts the show for one look and is called once the screen is open. The id is kept because
// HandleOkClick claims the same look later. Without the skin service the factory stays null, and
// the screen then shows the name with no picture set.
void NewPetAppearanceScreen::Setup(const std::string& petAppearanceId) {
    _petAppearanceId = petAppearanceId;
    auto* skins = GameServices::GetService<Pets::ISkinService>();
    _petAppearanceFactory = skins ? skins->GetPetAppearanceFactory() : nullptr;
    StartTask([this] { return AnimateStart(); }).Forget();
}

engine::Task<> NewPetAppearanceScreen::AnimateStart() {
    if (_panelTransform) {
        // The start pose is set before the tween is made, so the panel grows from a fifth of its
        // size; OutBack overshoots full size slightly before settling.
        _panelTransform->SetLocalScale({0.2f, 0.2f, 1});
        _tweens.push_back(tw::Scale(_panelTransform, 1.0f, 0.33f).SetEase(tw::Ease::OutBack));
    }
    if (_characterTransform) _tweens.push_back(tw::MoveLocalY(_characterTransform, 0, 0.33f));
    // Half a second outlasts the 0.33 s entrance tweens, so the glow and the name come about 0.17
    // s after the panel has settled.
    co_await engine::Delay(500);
    // (A screen that went meanwhile ends this task with it.)
    if (!_characterWithGlow || !_itemText) co_return;
    if (_characterWithGlow->_glowEffect) _characterWithGlow->_glowEffect->SetActive(true);
    _characterWithGlow->PlayEffects();
    // The id serves as both entry key and fallback, so a look without a translation shows its raw
    // id.
    std::string name = Gameplay::UI::LocalizedText(BreedsTable, _petAppearanceId, _petAppearanceId);
    _itemText->SetText(name);
    if (!_itemSlot || !_petGraphic) co_return;
    ShowPet();
}

void NewPetAppearanceScreen::SetPetAppearance() {
    _itemScalesForSizes = {_itemScaleForSize1, _itemScaleForSize2, _itemScaleForSize3};
    // Build fills in only the asset names; the sizes are loaded here, when first needed. An entry
    // that already has its size is left as it is.
    for (auto& size : _itemScalesForSizes)
        if (!size.PetSize && !size.PetSizeReference.AssetName.empty())
            size.PetSize = size.PetSizeReference.Load().get();
    if (!_petAppearanceFactory || !_petGraphic) return;
    const Pets::PetAppearance appearance = _petAppearanceFactory->GetAppearance(_petAppearanceId);
    const Pets::PetSize* petSize = _petAppearanceFactory->GetSize(_petAppearanceId);
    // The first entry of the same size sets the scale: a "Large" pet gets 1.25, so its 300-unit
    // picture shows at 375. If none matches, the picture keeps the scale it had.
    for (const auto& size : _itemScalesForSizes) {
        if (!SameSize(size.PetSize, petSize)) continue;
        _petGraphic->GetGameObject().SetLocalScale({size.Scale, size.Scale, 1});
        break;
    }
    // A look without a model shows its name only.
    const ModelLook look = LookOf(appearance.Model);
    if (look.skin.empty()) {
        _petGraphic->GetGameObject().SetActive(false);
        return;
    }
    _shownPet = look.skin;
    _petGraphic->SetSprite(engine::EmojiSprites::Get(look.skin));
    _petGraphic->SetColor(look.tint);
    _petGraphic->GetGameObject().SetActive(true);
    // Must follow the scaling above, because the breath is computed from the scale the pet has at
    // this moment.
    PlayIdleMoves();
}

void NewPetAppearanceScreen::PlayIdleMoves() {
    // The pet's looping idle: a slow breath and a small sway.
    auto* pet = &_petGraphic->GetGameObject();
    // The breath is relative to the size's scale: a pet at 1.25 swings to 1.3125 wide and 1.2 high
    // and back, 0.9 s each way. An absolute target would pull all sizes towards the same one.
    const auto scale = pet->LocalScale();
    _tweens.push_back(tw::Scale(pet, engine::Vector3{scale.x * 1.05f, scale.y * 0.96f, 1}, 0.9f)
                          .SetEase(tw::Ease::InOutSine)
                          .SetLoops(-1, tw::LoopType::Yoyo));
    // Starting at -4 degrees makes the yoyo sway even, from -4 to 4. Both loops are endless and
    // stop only when Dispose kills them.
    pet->SetRotation(-4);
    _tweens.push_back(tw::Rotate(pet, 4, 1.4f, tw::RotateMode::FastBeyond360)
                          .SetEase(tw::Ease::InOutSine)
                          .SetLoops(-1, tw::LoopType::Yoyo));
}

// The picture is prepared while the slot is still transparent, so the fade reveals it complete. OK
// is enabled by the end of the fade, or at once when there is no slot to fade.
void NewPetAppearanceScreen::ShowPet() {
    SetPetAppearance();
    if (_itemSlot)
        _tweens.push_back(tw::Fade(_itemSlot, 1, _flavorFadeDuration).OnComplete([this] {
            if (_okButton) _okButton->SetInteractable(true);
        }));
    else if (_okButton)
        _okButton->SetInteractable(true);
}

// The flag is raised before the claim, so further taps while the screen is closing do not claim
// the look twice. Closing goes ahead even without the skin service.
void NewPetAppearanceScreen::HandleOkClick() {
    if (_claimed) return;
    _claimed = true;
    if (auto* skins = GameServices::GetService<Pets::ISkinService>())
        skins->ClaimNewAppearance(_petAppearanceId);
    Close();
}

void NewPetAppearanceScreen::Dispose() {
    _handlers.Clear();
    // The tweens hold pointers to the screen's objects, and the fade's callback captures the
    // screen itself, so they are killed before the base class disposes the rest.
    for (auto& tween : _tweens) tween.Kill();
    _tweens.clear();
    ::Voredude::UI::UIScreen::Dispose();
}

void NewPetAppearanceScreen::Build(engine::Scene& scene) {
    auto [root, screen] = Kit::ScreenRoot<NewPetAppearanceScreen>(scene, SceneName, kSortingOrder);
    auto* panel = Kit::PopupPanel(root, {940, 1180});
    engine::GameObject* p = &panel->GetGameObject();
    screen->_panelTransform = p;
    Kit::Label(Kit::Place(p, "Title", {0.5f, 1}, {820, 120}, {0, -100}), Text("title", "A new look!"), 66,
               Kit::kInk, true);
    Kit::Label(Kit::Place(p, "Description", {0.5f, 1}, {820, 90}, {0, -200}),
               Text("description", "Your clients now bring this pet:"), 40, Kit::kDeepTeal);

    // The character with its glow and stars; the pet and its name in the slot above it.
    auto* character = Kit::Place(p, "Character", {0.5f, 0.5f}, {700, 620}, {0, 20});
    engine::GameObject* c = &character->GetGameObject();
    // Starts 300 units below its resting place; AnimateStart moves it up to 0. The glow and the
    // item slot are its children and rise with it.
    c->SetLocalPosition({0, -300, 0});
    screen->_characterTransform = c;
    auto* glow = Kit::Place(c, "Glow", {0.5f, 0.5f}, {560, 560});
    Kit::Panel(glow, {1.0f, 0.78f, 0.28f, 0.35f}, 280)->SetRaycastTarget(false);
    glow->GetGameObject().SetActive(false);
    auto* withGlow = c->AddComponent<::Voredude::UI::CharacterWithGlow>();
    withGlow->_glowEffect = &glow->GetGameObject();
    screen->_characterWithGlow = withGlow;
    auto* slot = Kit::Fill(c, "ItemSlot");
    engine::GameObject* s = &slot->GetGameObject();
    screen->_itemSlot = s->AddComponent<engine::ui::CanvasGroup>();
    // Transparent until ShowPet fades it in; the pet and its name share this group and so appear
    // together.
    screen->_itemSlot->SetAlpha(0);
    auto* pet = Kit::Place(s, "Pet", {0.5f, 0.5f}, {300, 300}, {0, 40});
    screen->_petGraphic = pet->GetGameObject().AddComponent<engine::ui::Image>();
    screen->_petGraphic->SetPreserveAspect(true);
    screen->_petGraphic->SetRaycastTarget(false);
    screen->_itemText =
        Kit::Label(Kit::Place(s, "Name", {0.5f, 0}, {700, 90}, {0, 40}), "", 56, Kit::kDeepTeal, true);
    // Only records which size asset to use and its scale; nothing is loaded while the scene is
    // built.
    auto sizeScale = [](const char* size, float scale) {
        SizeScale entry;
        entry.PetSizeReference.BundleName = "pet-breeds";
        entry.PetSizeReference.AssetName = size;
        entry.Scale = scale;
        return entry;
    };
    screen->_itemScaleForSize1 = sizeScale("Small", 0.8f);
    screen->_itemScaleForSize2 = sizeScale("Medium", 1.0f);
    screen->_itemScaleForSize3 = sizeScale("Large", 1.25f);
    screen->_okButton = Kit::PillButton(p, "OkButton", Text("ok", "OK"), {0.5f, 0}, {560, 160}, {0, 130},
                                        Kit::kLeaf, Kit::kPaper);
    root->SetActive(true);
}

// ---- Idle event ----------------------------------------------------------------------------

const ::Voredude::UI::ScreenData& PetAppearanceUnlockedEvent::ScreenData() {
    // Static because the events are given a pointer to it and use it later, when they execute.
    static const ::Voredude::UI::ScreenData data{NewPetAppearanceScreen::SceneName};
    return data;
}

void PetAppearanceUnlockedEvent::Execute() {
    RunGuarded(ExecuteAsync());
}

// Runs one look from opening the screen to its disposal. RaiseFinished is reached on both
// branches, so a screen that fails to open does not leave the event unfinished.
engine::Task<> PetAppearanceUnlockedEvent::ExecuteAsync() {
    auto* ui = GameServices::GetService<::Voredude::UI::IUIService>();
    NewPetAppearanceScreen* screen = nullptr;
    if (ui) screen = co_await ui->OpenScreenAsync<NewPetAppearanceScreen>(_screenData, false, false);
    if (!screen) {
        engine::Log::Error(
            "[PetAppearanceUnlockedEvent] The new appearance screen did not open; it is shown again "
            "at the next load");
    } else {
        // The flag is shared by the signal handler and the wait, so the wait never has to touch
        // the screen, which may be gone by then.
        auto closed = std::make_shared<bool>(false);
        // Connected before Setup, so a disposal at any point after it is noticed. The connection
        // lasts until the end of this block, which covers the whole wait.
        engine::ScopedConnection disposed =
            screen->OnDisposed().Connect([closed](::Voredude::UI::IUIScreen*) { *closed = true; });
        screen->Setup(_appearance);
        // Made before the co_await: a temporary inside its expression is destroyed twice by
        // the compiler.
        auto wait = engine::WaitUntil([closed] { return *closed; });
        co_await wait;
    }
    // Released whether or not the screen opened: a look that is still new can then be queued by a
    // later check.
    Queued().erase(_appearance);
    RaiseFinished();
}

void PetAppearanceUnlockedEvent::CheckForNewAppearances(const std::string& petShopKey) {
    auto* skins = GameServices::GetService<Pets::ISkinService>();
    auto* bus = GameServices::GetService<IEventManager>();
    auto* service = GameServices::GetService<SaveService::ISaveService>();
    auto* save = service ? service->SaveData() : nullptr;
    auto* shops = save ? save->GetData<SaveService::PetShopSaveData>() : nullptr;
    if (!skins || !bus || !shops || petShopKey.empty()) return;
    std::vector<SaveService::PetShopSaveData::Data> records;
    shops->GetAllData(records);
    int completed = 0;
    // A shop without a record counts as zero completed levels, and no looks are announced until at
    // least one level there is done.
    for (const auto& record : records)
        if (record.PetShopKey == petShopKey) completed = record.LevelsCompleted;
    if (completed <= 0) return;
    // insert reports false for an id already in the set, so a second check before the screen has
    // closed dispatches nothing for that look.
    for (const std::string& id : skins->GetNewAppearances(petShopKey))
        if (Queued().insert(id).second)
            bus->DispatchEvent(
                Events::IdleEventTriggered(std::make_shared<PetAppearanceUnlockedEvent>(&ScreenData(), id)));
}

}  // namespace Voredude::Idle::UI
