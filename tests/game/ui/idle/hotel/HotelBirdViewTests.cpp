// A flying guest's model takes off when the guest sets out and lands before it arrives, on a
// real walker over a real floor; one that stops short comes down instead of hanging in the air.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/navigation/NavigationSystem.h"
#include "core/navigation/PathFollower.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/navigation/NavigationTestNetwork.h"
#include "idle/hotel/pets/HotelPet.h"
#include "level/rules/pets/PetBreed.h"
#include "ui/idle/hotel/HotelBirdView.h"

namespace {

using namespace Voredude;
namespace Hotel = Voredude::Idle::Hotel;

struct Flight {
    const char* name;
    float to;       // the destination's x on a floor from 0 to 20; the guest starts at 0
    int stopAfter;  // frames before the guest is stopped short; 0: it flies on to the end
    float highest;  // the model rises at least this high...
    float atMost;   // ...and no higher than this
};

TEST(HotelBirdView, TakesOffWhenItSetsOutLandsBeforeItArrivesAndComesDownWhenStopped) {
    const Flight flights[] = {
        // 10 units at 1 a second: up for 0.35 s, flies, starts down 0.45 s before the end.
        {"a long flight", 10, 0, 0.7f, 0.7f},
        // A hop shorter than the landing time lands at once after taking off.
        {"a hop", 0.3f, 0, 0.0f, 0.1f},
        // Picked up or stopped mid-air: down again though it never arrives.
        {"a stop mid-flight", 10, 120, 0.7f, 0.7f},
    };
    for (const auto& flight : flights) {
        SCOPED_TRACE(flight.name);
        engine::Engine engine;
        engine::LogCapture log;
        auto* world = engine::GameObject::Create("Navigation");
        auto* nav = world->AddComponent<Navigation::NavigationSystem>(
            NavigationTest::MakeSurfaces({{{0, 0}, {20, 0}}}));
        auto* floor = nav->Surfaces()[0];
        auto breed = Gameplay::Pets::PetBreed::FromJson(
            {{"breedName", "Budgie"},
             {"petAppearances", {{{"id", "budgie_default"}, {"model", "budgie_default"}}}}});
        ASSERT_NE(breed, nullptr);
        auto* object = engine::GameObject::Create("HotelPet_Budgie");
        object->SetPosition({0, 0, 0});
        auto* follower = object->AddComponent<Navigation::PathFollower>();
        follower->Speed().SetBaseValue(1.0f);
        auto* pet = object->AddComponent<Hotel::Pets::HotelPet>();
        pet->_breed = breed.get();
        pet->Setup(Hotel::PetIdentity{}, {}, {});
        auto* view = object->AddComponent<Hotel::View::HotelBirdView>();
        view->_pet = pet;
        engine.RunFrame();
        ASSERT_NE(view->Model(), nullptr);
        EXPECT_FLOAT_EQ(view->Height(), 0);

        ASSERT_TRUE(follower->SetDestination(Navigation::PositionInSurface{floor, {flight.to, 0, 0}}));
        float highest = 0;
        int frames = 0;
        bool descended = false;
        while (frames < 60 * 15 && (follower->HasPath() || view->Height() > 0)) {
            engine.RunFrame();
            ++frames;
            if (flight.stopAfter && frames == flight.stopAfter) follower->Stop();
            highest = std::max(highest, view->Height());
            // Coming down starts while it still travels, not once it stands.
            if (!flight.stopAfter && follower->HasPath() && highest > 0 && view->Height() < highest)
                descended = true;
        }
        EXPECT_GE(highest, flight.highest - 1e-3f);
        EXPECT_LE(highest, flight.atMost + 1e-3f);
        EXPECT_FLOAT_EQ(view->Height(), 0) << "still in the air after " << frames << " frames";
        EXPECT_FALSE(view->IsFlying());
        EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "")) << "the guest's model is not its breed's";
        if (!flight.stopAfter) {
            if (flight.highest > 0) EXPECT_TRUE(descended);
            EXPECT_NEAR(object->Position().x, flight.to, 0.05f);
        }
    }
}

}  // namespace
