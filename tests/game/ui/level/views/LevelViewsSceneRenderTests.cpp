// Draws a running level offscreen through the real views: three clients queueing at the desk
// with their patience meters (three patience levels), a courier carrying a pet, and a pet
// escaping. Checks that each is drawn in colour where it stands and that the meters show their
// level's colour; the picture is written beside the test programs ("level-views-scene.png") for
// a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "BuildPaths.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/render/Camera.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/level/rules/clients/ClientTestWorld.h"
#include "level/rules/pets/PetPatience.h"
#include "tests/game/ui/characters/CharacterTestKit.h"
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
    ClientTests::ClientWorld w;
    auto& world = w.pets;
    engine::ui::EventSystem::Current().Reset();
    engine::EmojiSprites::RegisterAll();
    auto* cameraObject = engine::GameObject::Create("Camera");
    cameraObject->SetPosition({7.2f, 0.3f, 0});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetMain(true);
    camera->SetOrthographicSize(3.0f);
    camera->SetBackgroundColor({0.93f, 0.95f, 0.91f, 1});
    const Color floorColour{0.95f, 0.89f, 0.80f, 1};
    Block("Wall", {7.0f, 2.0f}, {6, 3.4f}, {0.86f, 0.91f, 0.88f, 1}, -20);
    Block("Floor", {7.0f, -1.5f}, {6, 3.6f}, floorColour, -20);
    Block("Desk", {5.55f, 0.45f}, {0.5f, 0.9f}, {0.80f, 0.70f, 0.58f, 1}, -10);
    auto* canvas = engine::ui::CreateCanvas("Popups", world.engine.Scenes().ActiveScene(), 10);
    engine::Folders::SetStreamingAssetsPath(PETSHOP_SOURCE_DATA_DIR);

    // Three real clients queueing at the check-in desk, patience running out further back.
    w.Begin(w.Level(R"([{"SpawnTime": 0, "PetBreed": "Tabby", "PetServices": ["shower"]},
                        {"SpawnTime": 0, "PetBreed": "Tabby", "PetServices": ["shower"]},
                        {"SpawnTime": 0, "PetBreed": "Tabby", "PetServices": ["shower"]}])",
                    R"({"Type": "Clients", "Amount": 3})"));
    ASSERT_TRUE(w.RunUntil([&] { return w.manager->Clients().size() == 3; }, 5));
    std::vector<Voredude::Gameplay::Clients::View::ClientView*> clientViews;
    for (auto* client : w.manager->Clients())
        clientViews.push_back(Voredude::Gameplay::Clients::View::ClientView::Create(client, canvas));
    auto& third = *w.manager->Clients()[2];
    ASSERT_TRUE(w.RunUntil(
        [&] { return third.IsIn<Voredude::Gameplay::Clients::States::CheckingIn>() && !third.HasPath(); }));
    std::vector<float> queueX;
    for (int i = 0; i < 3; ++i) {
        auto* client = w.manager->Clients()[i];
        queueX.push_back(client->GetGameObject().Position().x);
        auto* patience = client->Patience();
        patience->SetCurrentPatienceLevel(i, true);
        patience->HandlePatienceLevelChanged();
        patience->DrainPatience(i == 2 ? 12.f : 20.f);
        // Each client holds its pet in its arms (the held place of the person figure).
        if (auto* pet = client->Pet()) {
            Voredude::Gameplay::Pets::View::PetView::Create(pet, canvas);
            pet->GetGameObject().SetPosition(client->GetGameObject().Position() +
                                             engine::Vector3{-0.26f, 0.28f, 0});
        }
    }

    // A courier walking right with a pet in its arms.
    auto courier = Voredude::Gameplay::View::CharacterRig::Create("worker", {"person", "groomer"});
    ASSERT_NE(courier.Root, nullptr);
    courier.Root->SetPosition({6.1f, -1.7f, 0});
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
    carried->GetGameObject().SetPosition({6.36f, -1.42f, 0});

    // A pet out of patience running off to the right.
    Pet* escaping = world.Create("Tabby");
    escaping->GetGameObject().SetPosition({8.55f, 0, 0});
    auto* escapingView = Voredude::Gameplay::Pets::View::PetView::Create(escaping, canvas);
    auto* escapingPatience = escaping->Patience();
    escapingPatience->SetCurrentPatienceLevel(escapingPatience->FinalPatienceLevel(), true);
    escapingPatience->DrainPatience(1000);
    ASSERT_NE(escapingView->ModelSkeleton(), nullptr);
    escapingView->ModelSkeleton()->GetAnimationState().SetAnimation(1, "run", true);
    escapingView->ModelSkeleton()->SetFlipX(true);

    world.engine.RunFrames(40);  // the views only: the clients stand where they queue

    engine::OffscreenRenderer renderer;
    engine::RenderSystem::DrawFrame(renderer);
    auto path = std::filesystem::path(PETSHOP_EXECUTABLE).parent_path() / "level-views-scene.png";
    ASSERT_TRUE(renderer.SavePng(path.string()));
    std::printf("level views scene: %s\n", path.string().c_str());

    // The body of each character, and each client's meter over its head.
    ASSERT_NE(carriedView->ModelSkeleton(), nullptr);
    if (engine::EmojiSprites::FontAvailable()) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_GT(Colourful(renderer, camera->WorldToRender({queueX[static_cast<size_t>(i)], 0.5f}), 40),
                      10)
                << "client " << i;
        }
        EXPECT_GT(Colourful(renderer, camera->WorldToRender({6.1f, -1.2f}), 40), 10) << "courier";
        EXPECT_GT(Colourful(renderer, camera->WorldToRender({6.36f, -1.1f}), 30), 10) << "carried pet";
        EXPECT_GT(Colourful(renderer, camera->WorldToRender({8.55f, 0.3f}), 30), 10) << "escaping pet";
    }
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto* meter = clientViews[i]->_patienceMeter;
        ASSERT_NE(meter, nullptr);
        EXPECT_TRUE(meter->GetGameObject().ActiveSelf());
        // The bar's fill has its level's colour: green, yellow, red.
        Color fill = meter->_fill->GetColor();
        if (i == 0) {
            EXPECT_GT(fill.g, fill.r);
        }
        if (i == 2) {
            EXPECT_GT(fill.r, fill.g * 2);
        }
    }
    engine::Folders::SetStreamingAssetsPath({});
}

}  // namespace
}  // namespace PetTests
