/*
 * Plays a timed announcement of the next pet shop and then asks the loader to move on to it. Build
 * makes the object tree and hands its tweeners and texts to the screen's fields; Setup with the
 * loader then starts two tasks that run side by side, one fetching the name and one stepping
 * through the effects. They share the kept loader, and neither waits for the other, so a slow name
 * never holds up the sequence. Parts reached through a null field are passed over, and so are the
 * waits that belong to them.
 */
#include "ui/idle/travel/PetShopTransitionScreen.h"

#include "core/GameServices.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "idle/petshop/IPetShopLoader.h"
#include "idle/petshop/PetShopData.h"
#include "idle/petshop/PetShopDataSet.h"
#include "ui/framework/audio/IPetShopAudioService.h"
#include "ui/framework/audio/SoundGroupIDs.h"
#include "ui/framework/audio/SoundNames.h"
#include "ui/framework/localization/ILocalizationService.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/framework/widgets/transitions/UIFader.h"
#include "ui/framework/widgets/tweeners/CustomScalingTweener.h"
#include "ui/framework/widgets/tweeners/FadeTweener.h"
#include "ui/framework/widgets/tweeners/MoveTweener.h"
#include "ui/framework/widgets/tweeners/RotationTweener.h"
#include "ui/level/screens/LevelScreens.h"

namespace Voredude::UI {

namespace {

using Kit = ScreenLayoutKit;
using ServiceLocator::GameServices;

// Over the new-scenery screen, below the travel's loading screen.
constexpr int kSortingOrder = 370;

// Scales to whole milliseconds and drops any fraction: 0.25 becomes 250, 0.0015 becomes 1.
int Milliseconds(float seconds) {
    return static_cast<int>(seconds * 1000);
}

// The catalogue's shop after the active one, or none.
const Idle::PetShop::PetShopBundleData* NextPetShop(const Idle::PetShop::IPetShopLoader& loader) {
    // A raw pointer into the loader's data set comes back, so the caller must not delete it. Null
    // stands for both "no active shop" and "nothing after it".
    const auto* active = loader.ActivePetShop();
    if (!active) return nullptr;
    const auto& shops = loader.PetShopDataSet().PetShops();
    const int index = loader.PetShopDataSet().GetPetShopIndex(active->PetShopKeyText());
    // A negative index means the active key is not in the catalogue. With three shops and the last
    // one active, index is 2 and 2 + 1 reaches the size, so there is no next shop and no wrap to
    // the first.
    if (index < 0 || index + 1 >= static_cast<int>(shops.size())) return nullptr;
    return shops[static_cast<size_t>(index) + 1].get();
}

}  // namespace

void PetShopTransitionScreen::Setup() {
    if (_fader) _fader->Show();
    UIScreen::Setup();
}

// The loader has to be stored before the tasks start, since UpdateTitle reads it to find the name.
// Neither task is awaited here, so this returns while the banner is still playing.
void PetShopTransitionScreen::Setup(Idle::PetShop::IPetShopLoader& petShopLoader) {
    _petShopLoader = &petShopLoader;
    _loadRequested = false;
    // Taken before UpdateTitle puts a name in, as the reference size from which the title's margin
    // is scaled later.
    if (_titleText) _desiredTitleFontSize = _titleText->FontSize();
    StartTask([this] { return UpdateTitle(); }).Forget();
    StartTask([this] { return PlayAnimation(); }).Forget();
}

engine::Task<> PetShopTransitionScreen::UpdateTitle() {
    const auto* next = _petShopLoader ? NextPetShop(*_petShopLoader) : nullptr;
    auto* localization = GameServices::GetService<Localization::ILocalizationService>();
    // Leaving here keeps the empty texts from Build; the animation still plays and the load is
    // still requested.
    if (!next || !localization || !_titleText) co_return;
    // Named first: g++ 12 destroys a temporary made inside co_await twice.
    std::string table = _petShopsTable;
    std::string key = next->PetShopKeyText();
    std::string title = co_await localization->GetLocalizedStringAsync(std::move(table), std::move(key));
    // The key was moved into the call above, so the fallback reads it from the shop again. A shop
    // without a translation then shows its key.
    if (title.empty()) title = next->PetShopKeyText();
    _titleText->SetText(title);
    if (_titleTextMask) _titleTextMask->SetText(title);
    // An auto-sized title keeps a margin in proportion to the size it got.
    for (engine::ui::Text* text : {_titleText, _titleTextMask}) {
        if (!text) continue;
        // For a reference size of 96 and a long name shrunk to 48, scale is 0.5 and the bottom
        // margin of 24 becomes 12. A reference of zero would divide by zero, so scale stays 1
        // then.
        const float scale = _desiredTitleFontSize > 0 ? text->EffectiveFontSize() / _desiredTitleFontSize : 1;
        text->SetMargins({0, 0, 0, _textBottomMargin * scale});
    }
}

// Each step starts its tweener and then sleeps for that tweener's own duration, so changing a
// duration moves the later steps along. With the values from Build and the default delays the
// waits add up to 0.5 + 0.4 + 0.2 + 0.6 + 1.0 = 2.7 seconds.
engine::Task<> PetShopTransitionScreen::PlayAnimation() {
    if (auto* audio = GameServices::GetService<Audio::IPetShopAudioService>()) {
        ZizivodiVuruv::SoundPlayerProperties once;
        once.Loop = false;
        audio
            ->PlayAudio(ZizivodiVuruv::SoundNames::PETSHOP_ANNOUNCEMENT, once,
                        ZizivodiVuruv::SoundGroupIDs::UI)
            .Forget();
    }
    // Started without a wait: the glow is still at alpha 0, so it is already turning when the fade
    // brings it in.
    if (_glowRotationTweener) _glowRotationTweener->Play();
    // One after another: the name grows in, the glow fades in, sparks, the shine sweeps.
    if (_labelScalingTweener) {
        _labelScalingTweener->Play();
        co_await engine::Delay(Milliseconds(_labelScalingTweener->_duration));
    }
    if (_glowFadeTweener) {
        _glowFadeTweener->Setup();
        _glowFadeTweener->Play();
        co_await engine::Delay(Milliseconds(_glowFadeTweener->_duration));
    }
    if (_sparkEffect) _sparkEffect->SetActive(true);
    co_await engine::Delay(Milliseconds(_lineSweepDelay));
    if (_lineSweepTweener) {
        _lineSweepTweener->Play();
        co_await engine::Delay(Milliseconds(_lineSweepTweener->_duration));
    }
    co_await engine::Delay(Milliseconds(_loadPetShopDelay));
    // Dispose clears the member, so the pointer is copied before Close and the load can still be
    // asked for afterwards. From Close on, only this local is used and no field of the screen.
    auto* loader = _petShopLoader;
    _loadRequested = true;
    Close();
    if (loader) loader->LoadNextPetShop();
}

// The loader is only borrowed, so it is let go of here and not deleted.
void PetShopTransitionScreen::Dispose() {
    _petShopLoader = nullptr;
    UIScreen::Dispose();
}

// The order of creation is also the drawing order among siblings: dim, glow, banner, kicker,
// sparks. Moving the glow below the banner in this method would put the rays over the name.
void PetShopTransitionScreen::Build(engine::Scene& scene) {
    auto [root, screen] = Kit::ScreenRoot<PetShopTransitionScreen>(scene, SceneName, kSortingOrder);

    // Everything shown sits under one faded group.
    auto* content = Kit::Fill(root, "Content");
    engine::GameObject* c = &content->GetGameObject();
    auto* contentGroup = c->AddComponent<engine::ui::CanvasGroup>();
    auto* fader = c->AddComponent<View::UIFader>();
    fader->_canvasGroup = contentGroup;
    fader->_fadeDuration = 0.3f;
    screen->_fader = fader;
    Kit::Panel(Kit::Fill(c, "Dim"), {0.05f, 0.18f, 0.24f, 0.78f});

    // The glow: rays turning behind the banner, faded in after the name.
    auto* glow = Kit::Place(c, "Glow", {0.5f, 0.5f}, {1000, 1000}, {0, 40});
    engine::GameObject* g = &glow->GetGameObject();
    auto* glowGroup = g->AddComponent<engine::ui::CanvasGroup>();
    // Matches the fade's start value, so the rays stay hidden while the name grows in.
    glowGroup->SetAlpha(0);
    for (int i = 0; i < 6; ++i) {
        auto* ray = Kit::Place(g, "Ray" + std::to_string(i + 1), {0.5f, 0.5f}, {120, 980});
        Kit::Panel(ray, {1.0f, 0.86f, 0.45f, 0.35f}, 60)->SetRaycastTarget(false);
        // Each bar passes through the centre and sticks out on both sides, so six bars at 0, 30,
        // up to 150 degrees look like twelve rays spread evenly over the circle.
        ray->GetGameObject().SetRotation(i * 30.0f);
    }
    auto* rotation = g->AddComponent<Tweeners::RotationTweener>();
    // A full turn ends at the angle where it began, and the linear ease keeps the speed even at
    // 360 / 16 = 22.5 degrees a second, so no jump or pause shows where one turn meets the next.
    rotation->_endValue = {0, 0, -360};
    rotation->_duration = 16;
    rotation->_loops = -1;
    rotation->_ease = engine::tween::Ease::Linear;
    rotation->_rotateMode = engine::tween::RotateMode::FastBeyond360;
    screen->_glowRotationTweener = rotation;
    auto* glowFade = g->AddComponent<Tweeners::FadeTweener>();
    glowFade->_canvasGroup = glowGroup;
    glowFade->_startValue = 0;
    glowFade->_endValue = 1;
    glowFade->_duration = 0.4f;
    screen->_glowFadeTweener = glowFade;

    // The banner: a ribbon with the shop's name, a shine clipped to it.
    auto* banner = Kit::Place(c, "Banner", {0.5f, 0.5f}, {960, 260}, {0, 40});
    engine::GameObject* b = &banner->GetGameObject();
    // Starts at the scaling tweener's start value, or the ribbon would flash at full size before
    // the tween begins.
    b->SetLocalScale({0, 0, 1});
    Kit::Panel(banner, Kit::kSun, 60);
    b->AddComponent<engine::ui::Mask>();
    auto* scaling = b->AddComponent<Tweeners::CustomScalingTweener>();
    scaling->_duration = 0.5f;
    scaling->_startValue = {0, 0, 1};
    scaling->_endValue = {1, 1, 1};
    scaling->_animationCurve = engine::tween::AnimationCurve::EaseInOut(0, 0, 1, 1);
    screen->_labelScalingTweener = scaling;
    auto* title = Kit::Label(Kit::Fill(b, "Title"), "", 96, Kit::kInk, true);
    title->SetAutoSize(true);
    // Both copies of the name need the same size range and the same wrapping setting, or the
    // letters would not lie exactly over each other.
    title->SetFontSizeRange(48, 96);
    title->SetWordWrapping(false);
    screen->_titleText = title;
    // The mask clips at 480 either side of the banner's centre. The tilted strip reaches about 114
    // sideways from its own centre, so at -700 and at 700 it is fully out of sight.
    auto* sweep = Kit::Place(b, "LineSweep", {0.5f, 0.5f}, {90, 420}, {-700, 0});
    Kit::Panel(sweep, {1, 1, 1, 0.55f}, 20)->SetRaycastTarget(false);
    sweep->GetGameObject().SetRotation(-20);
    auto* move = sweep->GetGameObject().AddComponent<Tweeners::MoveTweener>();
    move->_rectTransform = sweep;
    move->_startValue = {-700, 0};
    move->_endValue = {700, 0};
    move->_duration = 0.6f;
    move->_ease = engine::tween::Ease::InOutSine;
    screen->_lineSweepTweener = move;
    // The name again over the shine, so the sweep passes behind the letters.
    auto* mask = Kit::Label(Kit::Fill(b, "TitleMask"), "", 96, Kit::kInk, true);
    mask->SetAutoSize(true);
    mask->SetFontSizeRange(48, 96);
    mask->SetWordWrapping(false);
    screen->_titleTextMask = mask;

    auto* kicker =
        Kit::Label(Kit::Place(c, "Kicker", {0.5f, 0.5f}, {900, 100}, {0, 250}),
                   Gameplay::UI::LocalizedText("PetShopTransitionScreen", "next_stop", "Next stop"), 56,
                   Kit::kPaper, true);
    kicker->SetRaycastTarget(false);

    // Sparks around the banner once it stands.
    auto* sparks = Kit::Fill(c, "Sparks");
    engine::GameObject* s = &sparks->GetGameObject();
    const engine::Vector2 places[] = {{-430, 230}, {420, 210}, {-380, -150}, {450, -130}, {0, -230}};
    int n = 0;
    for (const auto& at : places) {
        auto* spark = Kit::Label(Kit::Place(s, "Spark" + std::to_string(++n), {0.5f, 0.5f}, {130, 130}, at),
                                 Gameplay::UI::SpriteTag("sparkles"), 90, Kit::kPaper);
        spark->SetRichText(true);
        spark->SetRaycastTarget(false);
    }
    // Hidden until PlayAnimation switches the whole group on, once the glow has faded in.
    s->SetActive(false);
    screen->_sparkEffect = s;
    root->SetActive(true);
}

}  // namespace Voredude::UI
