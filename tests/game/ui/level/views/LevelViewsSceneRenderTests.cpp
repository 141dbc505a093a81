// Draws a running level offscreen through the real views: three clients queueing at the desk
// with their patience meters (three patience levels), a courier carrying a pet, and a pet
// escaping. Checks that each is drawn in colour where it stands and that the meters show their
// level's colour; the picture is written beside the test programs ("level-views-scene.png") for
// a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/render/Camera.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/level/pets/PetTestWorld.h"
#include "level/rules/pets/PetPatience.h"
#include "tests/game/ui/level/views/clients/ScriptedClient.h"
#include "ui/framework/characters/CarrierArmsAnimator.h"
#include "ui/framework/characters/CharacterRig.h"
#include "ui/framework/characters/MovementAnimations.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/level/views/clients/ClientAnimations.h"
#include "ui/level/views/clients/ClientPatienceMeter.h"
#include "ui/level/views/clients/ClientView.h"
#include "ui/level/views/pets/PetHeadAnimations.h"
#include "ui/level/views/pets/PetView.h"

namespace PetTests {
namespace {

using engine::Color;
using engine::Vector2;
using Kit = Voredude::UI::ScreenLayoutKit;

float Saturation(Color c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
}

int Colourful(const engine::OffscreenRenderer& r, Vector2 at, int half) {
    int n = 0;
    for (int y = static_cast<int>(at.y) - half; y <= static_cast<int>(at.y) + half; y += 2)
        for (int x = static_cast<int>(at.x) - half; x <= static_cast<int>(at.x) + half; x += 2)
            if (x >= 0 && y >= 0 && x < r.Width() && y < r.Height() && Saturation(r.ReadPixel(x, y)) > 0.35f)
                ++n;
    return n;
}

engine::SpriteRenderer* Block(const char* name, Vector2 at, Vector2 size, Color color, int order) {
    auto* go = engine::GameObject::Create(name);
    go->SetPosition({at.x, at.y, 0});
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->SetShape(engine::SpriteShape::RoundedRectangle);
    r->SetSize(size);
    r->SetCornerRadius(std::min(size.x, size.y) * 0.15f);
    r->SetColor(color);
    r->SetSortingOrder(order);
    return r;
}

TEST(LevelViewsScene, QueueWithMetersCourierCarryingAPetAndAnEscapingPetAreLegible) {
    PetTestWorld world;
    engine::ui::EventSystem::Current().Reset();
    engine::EmojiSprites::Preload();
    engine::Folders::SetStreamingAssetsPath(PETSHOP_SOURCE_DATA_DIR);
    auto* cameraObject = engine::GameObject::Create("Camera");
    cameraObject->SetPosition({0, -1.1f, 0});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetMain(true);
    camera->SetOrthographicSize(2.6f);
    camera->SetBackgroundColor({0.93f, 0.95f, 0.91f, 1});
    const Color floorColour{0.95f, 0.89f, 0.80f, 1};
    Block("Wall", {0, 1.6f}, {6, 3.4f}, {0.86f, 0.91f, 0.88f, 1}, -20);
    Block("Floor", {0, -1.6f}, {6, 3.2f}, floorColour, -20);
    Block("Desk", {-1.5f, -0.55f}, {1.1f, 0.9f}, {0.80f, 0.70f, 0.58f, 1}, -10);
    auto* canvas = engine::ui::CreateCanvas("Popups", world.engine.Scenes().ActiveScene(), 10);

    // Three clients queueing at the desk, facing it, patience running out further back.
    std::vector<clienttest::ScriptedClient*> clients;
    std::vector<Voredude::Gameplay::Clients::View::ClientView*> clientViews;
    const float queueX[] = {-0.55f, 0.3f, 1.15f};
    for (int i = 0; i < 3; ++i) {
        auto* object = engine::GameObject::Create("Client", world.engine.Scenes().ActiveScene());
        object->SetPosition({queueX[i], -0.95f, 0});
        auto* client = object->AddComponent<clienttest::ScriptedClient>();
        client->Build();
        client->queue = {i, {-1, 0, 0}};
        client->machine.SetState(&client->checkingIn);
        clientViews.push_back(Voredude::Gameplay::Clients::View::ClientView::Create(client, canvas));
        clients.push_back(client);
    }
    world.engine.RunFrames(1);
    for (int i = 0; i < 3; ++i) {
        auto* patience = clients[i]->patience;
        patience->SetCurrentPatienceLevel(i, true);
        patience->HandlePatienceLevelChanged();
        patience->DrainPatience(35);
        patience->SetDraining(true);
    }

    // A courier walking right with a pet in its arms.
    auto courier = Voredude::Gameplay::View::CharacterRig::Create("worker", {"person", "groomer"});
    ASSERT_NE(courier.Root, nullptr);
    courier.Root->SetPosition({-0.9f, -2.45f, 0});
    courier.Skeleton->SetSorting("Default", 0);
    courier.Skeleton->SetFlipX(true);
    charactertest::ManualMover courierMover;
    courierMover.velocity = {1.2f, 0, 0};
    for (auto* m : courier.Animator->GetBehaviours<Voredude::Gameplay::View::MovementAnimations>())
        m->Setup(&courierMover, courier.Skeleton, {"idle", {"walk", 1.5f}, {"run", 3.0f}, 0});
    auto* hands = courier.Root->AddComponent<TestCarrier>();
    auto* arms = courier.Root->AddComponent<Voredude::Gameplay::Animations::CarrierArmsAnimator>();
    arms->Setup(courier.Skeleton, hands, {1, "carry", 0.2f});
    auto grooming = Voredude::Gameplay::ServiceType::FromJson({{"icon", "scissors"}, {"name", "grooming"}});
    Pet* carried = world.Create("Tabby", {grooming.get()});
    auto* carriedView = Voredude::Gameplay::Pets::View::PetView::Create(carried, canvas);
    hands->Store(carried);
    // In the courier's arms (the held place of the worker figure, mirrored as it walks right).
    carried->GetGameObject().SetPosition({-0.64f, -2.17f, 0});

    // A pet out of patience running off to the right.
    Pet* escaping = world.Create("Tabby");
    escaping->GetGameObject().SetPosition({0.95f, -2.4f, 0});
    auto* escapingView = Voredude::Gameplay::Pets::View::PetView::Create(escaping, canvas);
    auto* escapingPatience = escaping->Patience();
    escapingPatience->SetCurrentPatienceLevel(escapingPatience->FinalPatienceLevel(), true);
    escapingPatience->DrainPatience(1000);
    ASSERT_NE(escapingView->ModelSkeleton(), nullptr);
    escapingView->ModelSkeleton()->GetAnimationState().SetAnimation(1, "run", true);
    escapingView->ModelSkeleton()->SetFlipX(true);

    world.engine.RunFrames(40);

    engine::OffscreenRenderer renderer;
    engine::RenderSystem::DrawFrame(renderer);
    auto path = std::filesystem::path(PETSHOP_EXECUTABLE).parent_path() / "level-views-scene.png";
    ASSERT_TRUE(renderer.SavePng(path.string()));
    std::printf("level views scene: %s\n", path.string().c_str());

    // The body of each character, and each client's meter over its head.
    ASSERT_NE(carriedView->ModelSkeleton(), nullptr);
    if (engine::EmojiSprites::FontAvailable()) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_GT(Colourful(renderer, camera->WorldToRender({queueX[i], -0.5f}), 40), 10)
                << "client " << i;
        }
        EXPECT_GT(Colourful(renderer, camera->WorldToRender({-0.9f, -1.95f}), 40), 10) << "courier";
        EXPECT_GT(Colourful(renderer, camera->WorldToRender({-0.64f, -1.85f}), 30), 10) << "carried pet";
        EXPECT_GT(Colourful(renderer, camera->WorldToRender({0.95f, -2.1f}), 30), 10) << "escaping pet";
    }
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto* meter = clientViews[i]->_patienceMeter;
        ASSERT_NE(meter, nullptr);
        EXPECT_TRUE(meter->GetGameObject().ActiveSelf());
        // The bar's fill has its level's colour: green, yellow, red.
        Color fill = meter->_fill->GetColor();
        if (i == 0) EXPECT_GT(fill.g, fill.r);
        if (i == 2) EXPECT_GT(fill.r, fill.g * 2);
    }
    engine::Folders::SetStreamingAssetsPath({});
}

}  // namespace
}  // namespace PetTests
