/*
 * Celebrates a completed pet shop and hands over to the transition that loads the next one. Build
 * creates the layout and fills the designer fields; Setup reads the reward and the next shop's
 * name from the loader, then starts PlayOpening as a task of its own. A tap on the button starts
 * Continue, which can run while the opening is still playing. Both tasks and the fade callback
 * work on the same fields, and Dispose stops the tweens and drops the callback. The loader is
 * borrowed, held by pointer from Setup until Dispose.
 */
#include "ui/idle/travel/NewSceneryScreen.h"

#include "core/GameServices.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "idle/petshop/IPetShopLoader.h"
#include "idle/petshop/PetShopData.h"
#include "idle/petshop/PetShopDataSet.h"
#include "ui/framework/audio/IPetShopAudioService.h"
#include "ui/framework/audio/SoundGroupIDs.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/framework/screens/VisibilityState.h"
#include "ui/framework/widgets/animations/CharacterWithGlow.h"
#include "ui/framework/widgets/transitions/UIFader.h"
#include "ui/idle/travel/NewSceneryCurrencyAmount.h"
#include "ui/idle/travel/PetShopTransitionScreen.h"

namespace Voredude::Idle::UI::NewScenery {

namespace {

using Kit = ::Voredude::UI::ScreenLayoutKit;
using ServiceLocator::GameServices;
namespace tw = engine::tween;

// Above the map's interface, below the banner, the loading screen and the dialogs.
constexpr int kSortingOrder = 360;

std::string Text(const char* entry, const char* fallback) {
    return Gameplay::UI::LocalizedText(NewSceneryScreen::TableName, entry, fallback);
}

}  // namespace

void NewSceneryScreen::Setup(PetShop::IPetShopLoader& petShopLoader) {
    ::Voredude::UI::UIScreen::Setup();
    _petShopLoader = &petShopLoader;
    // Both flags are reset here and not in Dispose, so a reused screen accepts a new tap and
    // reports its new opening as unfinished.
    _continued = false;
    _openingFinished = false;
    _handlers.Clear();
    _handlers.Add(_continueButton, [this] {
        // One tap is enough: a second during the fade would open another transition and could load
        // a further shop.
        if (_continued) return;
        _continued = true;
        StartTask([this] { return Continue(); }).Forget();
    });

    const auto* shop = petShopLoader.ActivePetShop();
    // With no active shop the reward is empty, so no views are created and the description names
    // no next shop.
    _reward = shop ? shop->CompletionReward() : Currencies::Cost();
    // One view per currency of the reward, in its order.
    for (auto* view : _currencyViews)
        if (view) engine::GameObject::Destroy(&view->GetGameObject());
    // The pointers refer to objects just handed to Destroy, so they must not stay in the list that
    // PlayOpening walks.
    _currencyViews.clear();
    if (_currencyViewsGroup) {
        for (const auto& entry : _reward.CostData()) {
            auto* view = NewSceneryCurrencyAmount::Create(&_currencyViewsGroup->GetGameObject());
            view->Setup(entry.Currency, entry.Cost);
            _currencyViews.push_back(view);
        }
        // Lays the row out now instead of waiting for a later pass, so the new views have their
        // places before Fly reads the icons' centres.
        if (auto* rect = _currencyViewsGroup->GetGameObject().GetComponent<engine::ui::RectTransform>())
            engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    }

    // The designed text, then the next shop's name.
    if (_descriptionText) {
        // The designed text is kept from the first Setup. Reading the label again on a later one
        // would append a second name after the first.
        if (_designedDescription.empty()) _designedDescription = _descriptionText->GetText();
        std::string text = _designedDescription;
        const auto& catalogue = petShopLoader.PetShopDataSet();
        const int index = shop ? catalogue.GetPetShopIndex(shop->PetShopKeyText()) : -1;
        // An unknown shop has index -1 and the last shop has no successor; both keep the designed
        // text alone. With five shops, index 3 passes (4 < 5) and names entry 4, while index 4
        // fails (5 < 5).
        if (index >= 0 && index + 1 < static_cast<int>(catalogue.PetShops().size())) {
            const std::string key = catalogue.PetShops()[static_cast<size_t>(index) + 1]->PetShopKeyText();
            // The key is also the fallback, so a shop missing from the name table is announced by
            // its key.
            text += Gameplay::UI::LocalizedText(_petShopNameBoard, key, key);
        }
        _descriptionText->SetText(text);
    }
    StartTask([this] { return PlayOpening(); }).Forget();
}

// Runs the opening in sequence: the panel and character move together, then the glow and bubble
// play, then the reward flies. Missing parts are skipped, and the finished flag is set even when
// there is no reward to fly.
engine::Task<> NewSceneryScreen::PlayOpening() {
    if (_panelTransform) {
        _panelTransform->SetLocalScale({0.2f, 0.2f, 1});
        _tweens.push_back(tw::Scale(_panelTransform, 1.0f, 0.33f).SetEase(tw::Ease::OutBack));
    }
    // Build places the character 300 below its slot; moving to local y 0 brings it up into place.
    if (_characterTransform) _tweens.push_back(tw::MoveLocalY(_characterTransform, 0, 0.33f));
    // Half a second outlasts the 0.33 second tweens, so the glow starts on a character that has
    // settled.
    co_await engine::Delay(500);
    if (_characterWithGlow) {
        if (_characterWithGlow->_glowEffect) _characterWithGlow->_glowEffect->SetActive(true);
        _characterWithGlow->PlayEffects();
        auto bubble = _characterWithGlow->PlaySpeechBubble();
        // The reward waits for the bubble to end, so the two don't compete for attention.
        co_await bubble;
    }
    for (auto* view : _currencyViews)
        if (view) view->Fly();
    _openingFinished = true;
}

engine::Task<> NewSceneryScreen::Continue() {
    if (auto* audio = GameServices::GetService<Audio::IPetShopAudioService>())
        audio->StopAllSounds(ZizivodiVuruv::SoundGroupIDs::UI);
    auto* ui = GameServices::GetService<::Voredude::UI::IUIService>();
    // Copied because Dispose clears the field, while this task and the fade callback still need
    // the loader after waiting.
    auto* loader = _petShopLoader;
    ::Voredude::UI::PetShopTransitionScreen* transition = nullptr;
    if (ui)
        transition = co_await ui->OpenScreenAsync<::Voredude::UI::PetShopTransitionScreen>(
            &_petShopTransitionScreen, true, false);
    if (!transition || !loader) {
        // No banner: the next shop is loaded straight away.
        CloseSelf();
        if (loader) loader->LoadNextPetShop();
        co_return;
    }
    // The transition is already open but stays hidden until this screen has faded out, so the two
    // aren't seen on top of each other.
    transition->SetVisibility(::Voredude::UI::VisibilityState::Hidden);
    // The handover runs in order: this screen closes, the transition becomes visible and usable,
    // and only then does its Setup receive the loader.
    auto finish = [this, transition, loader] {
        _fadeEnded = {};
        CloseSelf();
        transition->SetVisibility(::Voredude::UI::VisibilityState::Interactable);
        transition->Setup(*loader);
    };
    // Without a fader there is no end of fade to wait for, so the handover happens at once.
    if (!_fader) {
        finish();
        co_return;
    }
    // Connected before Hide, so even a fade that ends immediately is noticed. The signal reports
    // both directions; shown == true is the end of a fade in and is ignored.
    _fadeEnded = _fader->OnFinished().Connect([finish](bool shown) {
        if (!shown) finish();
    });
    _fader->Hide();
}

void NewSceneryScreen::Dispose() {
    _handlers.Clear();
    // Dropping the connection keeps a fade that ends later from calling into a disposed screen.
    _fadeEnded = {};
    // The tweens move objects of this screen, so they are killed before the base class disposes of
    // it.
    for (auto& tween : _tweens) tween.Kill();
    _tweens.clear();
    _petShopLoader = nullptr;
    ::Voredude::UI::UIScreen::Dispose();
}

void NewSceneryScreen::Build(engine::Scene& scene) {
    auto [root, screen] = Kit::ScreenRoot<NewSceneryScreen>(scene, SceneName, kSortingOrder);
    screen->_petShopTransitionScreen =
        ::Voredude::UI::ScreenData{::Voredude::UI::PetShopTransitionScreen::SceneName};

    // What fades out on continue.
    auto* content = Kit::Fill(root, "Content");
    // The fader's group sits on Content, parent of the shade and the panel, so one alpha fades
    // them together.
    engine::GameObject* c = &content->GetGameObject();
    auto* contentGroup = c->AddComponent<engine::ui::CanvasGroup>();
    auto* fader = c->AddComponent<::Voredude::View::UIFader>();
    fader->_canvasGroup = contentGroup;
    fader->_fadeDuration = 0.4f;
    screen->_fader = fader;
    Kit::Shade(c);

    auto* panel = Kit::Place(c, "Panel", {0.5f, 0.5f}, {940, 1320});
    Kit::Panel(panel, Kit::kPaper, 56);
    engine::GameObject* p = &panel->GetGameObject();
    screen->_panelTransform = p;
    auto* title = Kit::Label(Kit::Place(p, "Title", {0.5f, 1}, {860, 130}, {0, -100}),
                             Gameplay::UI::SpriteTag("party") + " " + Text("title", "Pet shop complete!"), 64,
                             Kit::kInk, true);
    title->SetRichText(true);

    // The character with its glow, and its speech bubble; it rises into its slot as the panel opens.
    auto* slot = Kit::Place(p, "CharacterSlot", {0.5f, 0.5f}, {860, 420}, {0, 240});
    auto* character = Kit::Place(&slot->GetGameObject(), "Character", {0.5f, 0.5f}, {860, 420});
    engine::GameObject* ch = &character->GetGameObject();
    // The starting point for the rise in PlayOpening, which moves the character to y 0 within the
    // slot.
    ch->SetLocalPosition({0, -300, 0});
    screen->_characterTransform = ch;
    auto* glow = Kit::Place(ch, "Glow", {0.3f, 0.5f}, {420, 420});
    // Six bars turned by 0, 30, up to 150 degrees. A bar looks the same after half a turn, so 180
    // degrees of rotation fill the whole circle.
    for (int i = 0; i < 6; ++i) {
        auto* ray =
            Kit::Place(&glow->GetGameObject(), "Ray" + std::to_string(i + 1), {0.5f, 0.5f}, {80, 420});
        Kit::Panel(ray, {1.0f, 0.78f, 0.28f, 0.4f}, 40)->SetRaycastTarget(false);
        ray->GetGameObject().SetRotation(i * 30.0f);
    }
    // Hidden until PlayOpening switches it on after the panel has opened.
    glow->GetGameObject().SetActive(false);
    auto* figure = Kit::Label(Kit::Place(ch, "Figure", {0.3f, 0.5f}, {300, 300}),
                              Gameplay::UI::SpriteTag("woman"), 220, Kit::kInk);
    figure->SetRichText(true);
    auto* bubble = Kit::Place(ch, "SpeechBubble", {0.72f, 0.7f}, {360, 150});
    Kit::Panel(bubble, Kit::kMist, 50);
    auto* bubbleGroup = bubble->GetGameObject().AddComponent<engine::ui::CanvasGroup>();
    // Fully transparent at first, so the bubble isn't seen while the panel opens.
    bubbleGroup->SetAlpha(0);
    auto* said = Kit::Label(Kit::Fill(&bubble->GetGameObject(), "Text"), Text("well_done", "Well done!"), 46,
                            Kit::kDeepTeal, true);
    auto* withGlow = ch->AddComponent<::Voredude::UI::CharacterWithGlow>();
    withGlow->_glowEffect = &glow->GetGameObject();
    withGlow->_speechBubbleTransform = &bubble->GetGameObject();
    withGlow->_speechBubbleGroup = bubbleGroup;
    withGlow->_text = said;
    screen->_characterWithGlow = withGlow;

    Kit::Label(Kit::Place(p, "RewardCaption", {0.5f, 0.5f}, {820, 80}, {0, -80}),
               Text("reward", "Your reward"), 44, Kit::kDeepTeal);
    auto* row = Kit::Place(p, "Currencies", {0.5f, 0.5f}, {860, 140}, {0, -190});
    auto* layout = row->GetGameObject().AddComponent<engine::ui::HorizontalLayoutGroup>();
    layout->SetChildAlignment(engine::ui::TextAnchor::MiddleCenter);
    layout->SetSpacing(20);
    // Without forced expansion the entries keep their preferred size and stay grouped in the
    // middle; a single currency isn't stretched across the row.
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    screen->_currencyViewsGroup = layout;
    // The text ends in a colon and a space because Setup appends the next shop's name directly to
    // it.
    screen->_descriptionText = Kit::Label(Kit::Place(p, "Description", {0.5f, 0}, {860, 130}, {0, 330}),
                                          Text("next_shop", "A new pet shop opens: "), 40, Kit::kInk);
    screen->_continueButton = Kit::PillButton(p, "ContinueButton", Text("continue", "Continue"), {0.5f, 0},
                                              {600, 170}, {0, 150}, Kit::kLeaf, Kit::kPaper);
    root->SetActive(true);
}

}  // namespace Voredude::Idle::UI::NewScenery
