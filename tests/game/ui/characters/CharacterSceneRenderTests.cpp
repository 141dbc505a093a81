// Draws a level-like scene of characters offscreen (a worker carrying a pet, a client with a
// patience meter, an upset pet, a tooltip) and checks that every character is drawn in colour
// where it stands. The picture is written to the system's temporary folder for a person to
// look at ("petshop-character-scene.png").
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/game/ui/characters/CharacterTestKit.h"
#include "ui/framework/characters/CarrierArmsAnimator.h"
#include "ui/framework/characters/CharacterRig.h"
#include "ui/framework/characters/MovementAnimations.h"
#include "ui/framework/characters/StateMachineReplicator.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/framework/tooltips/Tooltip.h"
#include "ui/framework/widgets/meters/PatienceMeter.h"
#include "ui/framework/widgets/meters/PopupViewData.h"
#include "ui/framework/widgets/transitions/UIFader.h"

using namespace engine;
using namespace charactertest;
using Voredude::Gameplay::Animations::CarrierArmsAnimator;
using Voredude::Gameplay::View::CharacterRig;
using Voredude::Gameplay::View::MovementAnimations;
using Voredude::Gameplay::View::PatienceMeter;
using Kit = Voredude::UI::ScreenLayoutKit;

namespace {

// The spread between the strongest and weakest channel: 0 for any grey, 1 for pure red. The floor
// colour (0.95, 0.89, 0.80) gives 0.15.
float Saturation(Color c) {
    float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    return hi - lo;
}

// How many pixels of a square around a point differ clearly from the background, and how
// many of those are strongly coloured.
struct Coverage {
    int drawn = 0;
    int colourful = 0;
};
// Samples every second pixel in both directions, so the counts are of samples. A half size of 40
// gives 41 by 41, or 1681 at most.
Coverage Around(const OffscreenRenderer& r, Vector2 renderPoint, int half, Color background) {
    Coverage c;
    for (int y = static_cast<int>(renderPoint.y) - half; y <= static_cast<int>(renderPoint.y) + half; y += 2)
        for (int x = static_cast<int>(renderPoint.x) - half; x <= static_cast<int>(renderPoint.x) + half;
             x += 2) {
            // Points outside the picture are skipped, so a square at the edge yields lower counts
            // instead of reading out of range.
            if (x < 0 || y < 0 || x >= r.Width() || y >= r.Height()) continue;
            Color p = r.ReadPixel(x, y);
            float d =
                std::fabs(p.r - background.r) + std::fabs(p.g - background.g) + std::fabs(p.b - background.b);
            // The three channel differences are added, so a faint shift in all of them counts as
            // much as a larger one in a single channel.
            if (d > 0.15f) ++c.drawn;
            // Judged apart from the background test, so the count means something only over a pale
            // background. The floor's 0.15 stays well below the limit.
            if (Saturation(p) > 0.35f) ++c.colourful;
        }
    return c;
}

class CharacterScene : public ::testing::Test {
protected:
    // The current event system is shared between tests, so it is cleared first. The emoji sprites
    // are registered before any test looks one up by name.
    CharacterScene() {
        ui::EventSystem::Current().Reset();
        EmojiSprites::RegisterAll();
    }

    // Position and size are in world units. The corner radius follows the shorter side, so a block
    // of 1.5 by 0.8 gets 0.8 * 0.18 = 0.144.
    SpriteRenderer* Block(const std::string& name, Vector2 at, Vector2 size, Color color, int order,
                          SpriteShape shape = SpriteShape::RoundedRectangle) {
        auto* go = GameObject::Create(name);
        go->SetPosition({at.x, at.y, 0});
        auto* r = go->AddComponent<SpriteRenderer>();
        r->SetShape(shape);
        r->SetSize(size);
        r->SetCornerRadius(std::min(size.x, size.y) * 0.18f);
        r->SetColor(color);
        r->SetSortingOrder(order);
        return r;
    }
    // The height is given and the width follows from the sprite's pixel proportions, so the emoji
    // is not stretched. The name must be a registered one, as the sprite is used without a check.
    SpriteRenderer* Icon(const std::string& emoji, Vector2 at, float height, int order) {
        auto* go = GameObject::Create(emoji);
        go->SetPosition({at.x, at.y, 0});
        auto* r = go->AddComponent<SpriteRenderer>();
        auto sprite = EmojiSprites::Get(emoji);
        r->SetSprite(sprite);
        Vector2 px = sprite->PixelSize();
        r->SetSize({height * px.x / px.y, height});
        r->SetSortingOrder(order);
        return r;
    }

    Engine engine;
};

TEST_F(CharacterScene, WorkerCarryingAPetClientWithMeterAndTooltipAreDrawnInColour) {
    auto* cameraObject = GameObject::Create("Camera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetMain(true);
    camera->SetOrthographicSize(3.2f);
    const Color background{0.93f, 0.95f, 0.91f, 1};
    camera->SetBackgroundColor(background);

    // The shop: a wall, a floor and two stations with their icons.
    Block("Wall", {0, 1.6f}, {6, 3.4f}, {0.86f, 0.91f, 0.88f, 1}, -20, SpriteShape::Rectangle);
    Block("Floor", {0, -1.6f}, {6, 3.2f}, {0.95f, 0.89f, 0.80f, 1}, -20, SpriteShape::Rectangle);
    Block("BathStation", {-1.1f, 0.55f}, {1.5f, 0.8f}, {0.62f, 0.80f, 0.86f, 1}, -10);
    Icon("bathtub", {-1.1f, 1.15f}, 0.8f, -5);
    Block("Counter", {1.2f, 0.55f}, {1.3f, 0.8f}, {0.80f, 0.70f, 0.58f, 1}, -10);
    Icon("coins", {1.2f, 1.1f}, 0.6f, -5);

    // A worker walking with a small dog in its arms.
    auto worker = CharacterRig::Create("worker", {"person", "groomer"});
    ASSERT_NE(worker.Root, nullptr);
    worker.Root->SetPosition({-0.9f, -1.4f, 0});
    // The sorting orders 10, 20 and 30 for worker, client and cat are all above the stations' -10
    // and the icons' -5, so the characters are drawn over the furniture.
    worker.Skeleton->SetSorting("Default", 10);
    worker.Skeleton->SetFlipX(true);  // the figures face left; this one walks right
    ManualMover workerMover;
    workerMover.velocity = {1.2f, 0, 0};
    for (auto* m : worker.Animator->GetBehaviours<MovementAnimations>())
        m->Setup(&workerMover, worker.Skeleton, {"idle", {"walk", 1.5f}, {"run", 3.0f}, 0});
    ManualCarrier carrier;
    CarriedPet smallDog(FixturePetSize("Small"));
    auto* arms = worker.Root->AddComponent<CarrierArmsAnimator>();
    arms->Setup(worker.Skeleton, &carrier, {1, "carry", 0.2f});
    carrier.Hold(&smallDog);
    // The pet's picture is put into the "held" slot by hand. Holding smallDog is what starts the
    // arms animation.
    worker.Skeleton->GetSkeleton().SetAttachment("held", "dog");

    // A client waiting with her patience draining, and her cat upset beside her.
    auto client = CharacterRig::Create("client", {"woman"});
    ASSERT_NE(client.Root, nullptr);
    client.Root->SetPosition({0.95f, -1.5f, 0});
    client.Skeleton->SetSorting("Default", 20);
    // No logic state machine drives the client or the cat, so the number and trigger are set
    // straight on the animator. They take effect when the frames run below.
    client.Animator->SetInteger("State", 1);
    client.Animator->SetTrigger("ChangeState");
    auto pet = CharacterRig::Create("pet", {"cat"});
    ASSERT_NE(pet.Root, nullptr);
    pet.Root->SetPosition({1.5f, -1.75f, 0});
    pet.Skeleton->SetSorting("Default", 30);
    pet.Animator->SetInteger("State", 4);
    pet.Animator->SetTrigger("ChangeState");

    // The interface: the client's patience meter over her head and the bath station's tooltip.
    auto* canvas = ui::CreateCanvas("Canvas", engine.Scenes().ActiveScene(), 10);
    GameObject* root = &canvas->GetGameObject();
    // The meter is placed in screen pixels, measured from the bottom left, at the point where the
    // camera shows the client's head.
    Vector3 head = camera->WorldToScreenPoint({0.95f, -0.1f, 0});
    auto* meterRect = Kit::Place(root, "PatienceMeter", {0, 0}, {230, 46}, {head.x, head.y});
    auto* meterGroup = meterRect->GetGameObject().AddComponent<ui::CanvasGroup>();
    auto* back = Kit::Panel(Kit::Fill(&meterRect->GetGameObject(), "Background"), {0.2f, 0.2f, 0.2f, 1}, 23);
    auto* fill = Kit::Panel(Kit::Fill(&back->GetGameObject(), "Fill"), {0.3f, 0.8f, 0.3f, 1}, 23);
    fill->SetType(ui::ImageType::Filled);
    fill->SetFillMethod(ui::FillMethod::Horizontal);
    auto* meterFader = meterRect->GetGameObject().AddComponent<Voredude::View::UIFader>();
    meterFader->_canvasGroup = meterGroup;
    Voredude::Gameplay::Pets::View::PopupViewData look;
    // Three sets of a dark background and a bright fill colour: green, amber and red. At the 45 %
    // used here the meter is expected to pick the amber one.
    look._colorSets = {{{0.18f, 0.30f, 0.20f, 1}, {0.36f, 0.80f, 0.40f, 1}, nullptr},
                       {{0.35f, 0.28f, 0.10f, 1}, {0.98f, 0.76f, 0.20f, 1}, nullptr},
                       {{0.36f, 0.12f, 0.12f, 1}, {0.92f, 0.30f, 0.26f, 1}, nullptr}};
    auto* meter = meterRect->GetGameObject().AddComponent<PatienceMeter>();
    meter->_fader = meterFader;
    meter->_fill = fill;
    meter->_background = back;
    meter->_data = &look;
    auto* patience = client.Root->AddComponent<Voredude::ViewKit::Patience>();
    patience->Setup(100);
    patience->SetCurrentPatienceLevel(1, true);
    // Taking 55 from 100 leaves the 45 that the fill shows. It is done before the meter is set up,
    // so the meter starts from this level.
    patience->DrainPatience(55);
    meter->Setup(patience);
    patience->SetDraining(true);

    Vector3 tub = camera->WorldToScreenPoint({-1.1f, 1.65f, 0});
    // The box is centred 120 pixels right of the tub and 120 above the point just over its icon.
    auto* tipRect = Kit::Place(root, "BathTooltip", {0, 0}, {560, 190}, {tub.x + 120, tub.y + 120});
    auto* tipGroup = tipRect->GetGameObject().AddComponent<ui::CanvasGroup>();
    // The arrow's offset of -120 cancels the box's +120, which puts it straight above the tub.
    // Turned by 45 degrees, the square becomes a diamond whose lower corner sticks out below the
    // box. It is created before the box so that the box covers its upper part.
    Kit::Panel(Kit::Place(&tipRect->GetGameObject(), "Arrow", {0.5f, 0}, {44, 44}, {-120, -8}), Kit::kPaper,
               6)
        ->GetGameObject()
        .SetRotation(45);
    Kit::Panel(Kit::Fill(&tipRect->GetGameObject(), "Box"), Kit::kPaper, 30);
    auto* text = Kit::Label(Kit::Fill(&tipRect->GetGameObject(), "Message"),
                            "<sprite name=\"bathtub\"> Bath\nWashes a dirty pet", 44, Kit::kInk, true);
    text->SetRichText(true);
    auto* tipFader = tipRect->GetGameObject().AddComponent<Voredude::View::UIFader>();
    tipFader->_canvasGroup = tipGroup;
    auto* tooltip = tipRect->GetGameObject().AddComponent<Voredude::UI::Tooltip>();
    tooltip->_uiFader = tipFader;
    tooltip->Show();

    // The HUD's purse.
    auto* purse = Kit::Place(root, "Purse", {0, 1}, {520, 110}, {290, -90});
    Kit::Panel(purse, {0.09f, 0.27f, 0.30f, 0.85f}, 55);
    Kit::Label(Kit::Fill(&purse->GetGameObject(), "Amounts"),
               "<sprite name=\"coins\"> 1,250   <sprite name=\"gems\"> 40", 48, Kit::kPaper, true)
        ->SetRichText(true);

    // About a third of a second: the triggers are used, the animations get under way and the
    // tooltip's fade has time to finish before the single picture is taken.
    engine.RunFrames(20);

    OffscreenRenderer renderer;
    RenderSystem::DrawFrame(renderer);
    auto path = std::filesystem::temp_directory_path() / "petshop-character-scene.png";
    ASSERT_TRUE(renderer.SavePng(path.string()));
    std::printf("character scene: %s\n", path.string().c_str());

    auto at = [&](Vector2 world) { return camera->WorldToRender(world); };
    struct Spot {
        const char* what;
        Vector2 world;
    };
    // Each point lies above the character's root, on the body: the worker stands at y -1.4 and is
    // sampled at -0.9. The dog is looked for a little to the right, the way the worker faces.
    const Spot spots[] = {{"worker", {-0.9f, -0.9f}},
                          {"carried dog", {-0.62f, -0.85f}},
                          {"client", {0.95f, -1.0f}},
                          {"cat", {1.5f, -1.55f}}};
    for (auto& spot : spots) {
        // All four stand in front of the floor, so its colour is the background here, not the
        // camera's. Bare floor would give a count near 0.
        Coverage c = Around(renderer, at(spot.world), 40, Color(0.95f, 0.89f, 0.80f, 1));
        EXPECT_GT(c.drawn, 40) << spot.what << " is not drawn";
        // Without an emoji font, colour cannot be expected of the figures, so only their presence
        // is checked.
        if (EmojiSprites::FontAvailable()) {
            EXPECT_GT(c.colourful, 10) << spot.what << " is not in colour";
        }
    }
    // The meter fill shows the level's colour over its left 45 %.
    Color fillPixel = renderer.ReadPixel(static_cast<int>(head.x - 80), static_cast<int>(1920 - head.y));
    // Together the two limits single out amber (0.98, 0.76): the green set has too little red at
    // 0.36, and the red set too little green at 0.30.
    EXPECT_GT(fillPixel.r, 0.8f);
    EXPECT_GT(fillPixel.g, 0.6f);
    // The tooltip box is paper white behind its text.
    Color box =
        renderer.ReadPixel(static_cast<int>(tub.x + 120 + 250), static_cast<int>(1920 - (tub.y + 120) + 80));
    // An average above 0.9 in each channel, which a box still partly faded over the scene behind
    // it would be likely to miss.
    EXPECT_GT(box.r + box.g + box.b, 2.7f);
}

// Seven workers, one per mood, drawn side by side: each cell's picture differs from every other
// ("petshop-character-moods.png" in the temporary folder).
TEST_F(CharacterScene, IdleWalkingCarryingWorkingCelebratingUpsetAndConfusedLookDifferent) {
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->SetMain(true);
    camera->SetOrthographicSize(3.4f);
    // One plain colour behind all the figures, with no wall or floor, so that cells differ by
    // their figures and not by what is behind them.
    camera->SetBackgroundColor({0.95f, 0.89f, 0.80f, 1});
    struct Mood {
        const char* label;
        const char* animation;  // on track 0
        bool carrying;
        Vector2 at;
    };
    // Columns are 1.2 units apart and rows 2.1, which leaves room for a figure and its label in
    // each cell.
    const Mood moods[] = {
        {"idle", "idle", false, {-1.2f, 1.2f}},          {"walking", "walk", false, {0, 1.2f}},
        {"carrying", "walk", true, {1.2f, 1.2f}},        {"working", "work", false, {-1.2f, -0.9f}},
        {"celebrating", "celebrate", false, {0, -0.9f}}, {"upset", "upset", false, {1.2f, -0.9f}},
        {"confused", "confused", false, {0, -3.0f}}};
    std::vector<CharacterRig> rigs;
    for (auto& mood : moods) {
        auto rig = CharacterRig::Create("worker", {"person", "groomer"});
        ASSERT_NE(rig.Root, nullptr);
        rig.Root->SetPosition({mood.at.x, mood.at.y, 0});
        // Posed by hand: the animator stays in its movement state, which has no mover here.
        rig.Skeleton->GetAnimationState().SetAnimation(0, mood.animation, true);
        if (mood.carrying) {
            // The carry animation goes on track 1 over the walk on track 0. It and the rabbit are
            // what set this cell apart from the plain walking one.
            rig.Skeleton->GetAnimationState().SetAnimation(1, "carry", false);
            rig.Skeleton->GetSkeleton().SetAttachment("held", "rabbit");
        }
        rigs.push_back(rig);
    }
    auto* canvas = ui::CreateCanvas("Labels", engine.Scenes().ActiveScene(), 10);
    for (auto& mood : moods) {
        // Labels sit 0.2 units below the feet, outside the area compared later, so their different
        // words cannot make two cells pass as different.
        Vector3 p = camera->WorldToScreenPoint({mood.at.x, mood.at.y - 0.2f, 0});
        Kit::Label(Kit::Place(&canvas->GetGameObject(), mood.label, {0, 0}, {330, 60}, {p.x, p.y}),
                   mood.label, 40, Kit::kInk, true);
    }
    // All the figures are stopped at the same moment, so a difference between two cells comes from
    // the animation and not from its timing.
    engine.RunFrames(13);  // a fifth of a second into every animation

    OffscreenRenderer renderer;
    RenderSystem::DrawFrame(renderer);
    auto path = std::filesystem::temp_directory_path() / "petshop-character-moods.png";
    ASSERT_TRUE(renderer.SavePng(path.string()));
    std::printf("character moods: %s\n", path.string().c_str());

    // A coarse signature of each cell (the figure and the space above its head).
    auto signature = [&](Vector2 world) {
        std::vector<float> sig;
        // The window is centred 0.75 units above the feet and reaches 150 pixels each way. With
        // 1920 pixels over 6.8 units, columns are about 339 pixels apart, so neighbouring windows
        // of 300 do not overlap. Pixels are read without a range check, so every window has to lie
        // inside the picture.
        Vector2 c = camera->WorldToRender({world.x, world.y + 0.75f});
        for (int dy = -150; dy <= 150; dy += 10)
            for (int dx = -150; dx <= 150; dx += 10) {
                Color p = renderer.ReadPixel(static_cast<int>(c.x) + dx, static_cast<int>(c.y) + dy);
                // The channels are weighted differently so that a change of hue shows even at
                // equal brightness: pure red gives 1 and pure blue 3. A window yields 31 * 31 =
                // 961 values between 0 and 6.
                sig.push_back(p.r + 2 * p.g + 3 * p.b);
            }
        return sig;
    };
    std::vector<std::vector<float>> sigs;
    for (auto& mood : moods) sigs.push_back(signature(mood.at));
    // Each pair is compared once, with b starting after a: 21 pairs for seven moods. Values at the
    // same index come from the same place relative to each figure, so two equal poses would give
    // almost no differences.
    for (size_t a = 0; a < sigs.size(); ++a)
        for (size_t b = a + 1; b < sigs.size(); ++b) {
            int differing = 0;
            for (size_t i = 0; i < sigs[a].size(); ++i)
                if (std::fabs(sigs[a][i] - sigs[b][i]) > 0.3f) ++differing;
            // More than 20 of the 961 samples, about 2 %, must differ, which asks for a visibly
            // different pose rather than a few stray pixels.
            EXPECT_GT(differing, 20) << moods[a].label << " looks like " << moods[b].label;
        }
}

}  // namespace
