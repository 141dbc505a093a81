/*
 * Checks how surfaces are joined into a network and how the navigation service answers questions
 * about it. The first tests work on plain objects: a Network builds the surfaces and their
 * connections with no engine running. The fixture tests instead attach systems, waypoints,
 * triggers and followers to GameObjects and step an engine frame by frame, because registration,
 * snapping and collider events are tied to component life and frames. Surfaces are named by their
 * index in the spec list, and that order also settles ties.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameServices.h"
#include "core/navigation/NavigationSystem.h"
#include "core/navigation/NavigationUtility.h"
#include "core/navigation/PathFollower.h"
#include "core/navigation/Waypoint.h"
#include "core/navigation/WaypointTrigger.h"
#include "engine/core/Engine.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "game/core/navigation/NavigationTestNetwork.h"

using namespace Voredude;
using namespace Voredude::Navigation;
using engine::Vector3;
using NavigationTest::Kind;
using NavigationTest::Network;
using NavigationTest::SurfaceSpec;
using ServiceLocator::GameServices;

namespace {

// The default tolerance is far smaller than the 0.02 to 0.06 offsets used by the cases, so a
// snapped position can't pass for an unsnapped one.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct ConnectionCase {
    const char* name;
    std::vector<SurfaceSpec> surfaces;
    // Expected connections in scene order: A index, B index, point in A, point in B.
    struct Expected {
        int a, b;
        Vector3 pointInA, pointInB;
    };
    // An empty list means that no connection at all may be built.
    std::vector<Expected> expected;
};

}  // namespace

TEST(NavigationConnections, BuildJoinsTouchingSurfacesOnce) {
    // The gaps bracket the snap tolerance: 0.03 still joins and 0.06 does not. In the second case
    // both pairs of ends are 0.02 apart, yet one connection is expected, at the start. In the
    // T-junction the surface whose end touches becomes A, so the pair reads 1, 0 rather than
    // following the list order.
    const std::vector<ConnectionCase> cases = {
        {"ends meeting within the snap tolerance",
         {{{0, 0}, {1, 0}}, {{1.03f, 0}, {2, 0}}},
         {{0, 1, {1, 0}, {1.03f, 0}}}},
        {"the start of the earlier surface wins over its end",
         {{{0, 0}, {1, 0}}, {{0, 0.02f}, {1, 0.02f}}},
         {{0, 1, {0, 0}, {0, 0.02f}}}},
        {"a T-junction connects at the projection of the touching end",
         {{{0, 0}, {2, 0}}, {{1, 0.03f}, {1, 2}}},
         {{1, 0, {1, 0.03f}, {1, 0}}}},
        {"surfaces crossing in their middles do not connect", {{{0, 0}, {2, 0}}, {{1, -1}, {1, 1}}}, {}},
        {"ends just beyond the tolerance do not connect", {{{0, 0}, {1, 0}}, {{1.06f, 0}, {2, 0}}}, {}},
        {"a chain lists its links in surface order",
         {{{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}, {{1, 1}, {0, 1}}},
         {{0, 1, {1, 0}, {1, 0}}, {1, 2, {1, 1}, {1, 1}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Network network(c.surfaces);
        // The sizes must agree before the loop indexes both lists. A failed ASSERT leaves the
        // whole test, so later cases are not run.
        ASSERT_EQ(network.connections.size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) {
            const Connection& actual = network.connections[i];
            EXPECT_EQ(network.IndexOf(actual.A()), c.expected[i].a);
            EXPECT_EQ(network.IndexOf(actual.B()), c.expected[i].b);
            ExpectNear(actual.PointInA(), c.expected[i].pointInA);
            ExpectNear(actual.PointInB(), c.expected[i].pointInB);
        }
        // Every surface lists exactly its own connections, in scene order.
        for (Surface* surface : network.surfaces) {
            // Holds pointers into network.connections, which stay valid because that vector is not
            // changed any more.
            std::vector<const Connection*> expected;
            for (const auto& connection : network.connections) {
                if (connection.HasSurface(surface)) expected.push_back(&connection);
            }
            // Equals looks only at the pair of surfaces, so this part proves membership and order;
            // the points were compared above.
            ASSERT_EQ(surface->Connections().size(), expected.size());
            for (size_t i = 0; i < expected.size(); ++i)
                EXPECT_TRUE(surface->Connections()[i].Equals(*expected[i]));
        }
    }
}

TEST(NavigationConnections, EqualityIgnoresDirectionAndPoints) {
    Network network({{{0, 0}, {1, 0}}, {{1, 0}, {2, 0}}, {{2, 0}, {3, 0}}});
    Connection forward(network[0], network[1], {1, 0});
    // Names the same pair the other way round, with points that differ from those of forward, one
    // of them not even on its surface. Equality must survive both differences.
    Connection backward(network[1], network[0], {0.5f, 0}, {7, 7});
    Connection other(network[1], network[2], {2, 0});
    EXPECT_TRUE(forward.Equals(backward));
    EXPECT_FALSE(forward.Equals(other));
    ExpectNear(forward.PointInA(), {1, 0});  // the closest point of A to the point in B
}

TEST(NavigationUtility, ClosestPointAndSideOfSegment) {
    DefaultSurface segment({0, 0}, {2, 0});
    // Start and end coincide, so there is no direction to project on and the single point has to
    // be the answer for every query.
    DefaultSurface point({1, 1}, {1, 1});
    ExpectNear(NavigationUtility::GetClosestPointToSurface(segment, {1, 5}), {1, 0});
    // The projection falls at x = -3, before the start, and is clamped to (0, 0); the next query,
    // at x = 9, is clamped to the end (2, 0) in the same way.
    ExpectNear(NavigationUtility::GetClosestPointToSurface(segment, {-3, 1}), {0, 0});
    ExpectNear(NavigationUtility::GetClosestPointToSurface(segment, {9, -1}), {2, 0});
    ExpectNear(NavigationUtility::GetClosestPointToSurface(point, {5, 5}), {1, 1});
    // The result is a code, not a sign: the start point gives 1, the end point 0 and a point past
    // the end 2. The two ends are therefore not interchangeable for a caller.
    EXPECT_EQ(NavigationUtility::PointOnWhichSideOfLineSegment({0, 0}, {2, 0}, {0, 0}), 1);
    EXPECT_EQ(NavigationUtility::PointOnWhichSideOfLineSegment({0, 0}, {2, 0}, {2, 0}), 0);
    EXPECT_EQ(NavigationUtility::PointOnWhichSideOfLineSegment({0, 0}, {2, 0}, {2.1f, 0}), 2);
    // A distance equal to the tolerance counts as within.
    EXPECT_TRUE(NavigationUtility::IsPointInSurface(segment, {1, 0.5f}, 0.5f));
    EXPECT_FALSE(NavigationUtility::IsPointInSurface(segment, {1, 0.51f}, 0.5f));
}

TEST(NavigationTexts, SurfaceAndPositionTextForms) {
    DefaultSurface surface({0, 0, 0}, {1, 2, 0});
    surface.SetID(3);
    // The whole text is compared, including the quotes that surround the first point but not the
    // second, and numbers without trailing zeros.
    EXPECT_EQ(surface.ToString(), "Surface '3' from '(0, 0, 0)' to (1, 2, 0), canWalk: True");
    surface.SetCanWalk(false);
    EXPECT_EQ((PositionInSurface{&surface, {0.5f, 1, 0}}).ToString(),
              "(0.5, 1, 0) in Surface '3' from '(0, 0, 0)' to (1, 2, 0), canWalk: False");
    // A position without a surface must still have a text, since a default-made one holds null.
    EXPECT_EQ((PositionInSurface{nullptr, {}}).ToString(), "(0, 0, 0) in Null");
}

namespace {

// Passes itself to the surface, which picks the layer by the class of the object behind the
// reference.
struct CharacterView : ICanOverridePath {
    std::string GetOverrideLayer(const Surface& surface) const override {
        return surface.GetOverrideSortingLayer(*this);
    }
};
// Inherits the method unchanged, so a different answer for it can only come from its runtime
// class.
struct SmallCharacterView : CharacterView {};

}  // namespace

TEST(NavigationSurfaces, OverrideLayerMatchesTheExactCharacterClass) {
    DefaultSurface surface({0, 0}, {1, 0});
    surface.SetSortingLayer("Back");
    // The override is keyed by typeid, which makes no allowance for inheritance: the derived view
    // falls back to the surface's own layer, "Back".
    surface.AddSortingLayerOverride({"Front", typeid(CharacterView)});
    CharacterView view;
    SmallCharacterView small;
    EXPECT_EQ(view.GetOverrideLayer(surface), "Front");
    EXPECT_EQ(small.GetOverrideLayer(surface), "Back");
    // IsDefault does not speak of the class: this DefaultSurface, moved to "Back", is not default,
    // while the untouched elevator below is.
    EXPECT_FALSE(surface.IsDefault());
    EXPECT_FALSE(surface.IsAutomatic());
    ElevatorSurface elevator;
    elevator.SetIsAutomatic(true);
    EXPECT_TRUE(elevator.IsAutomatic());
    EXPECT_TRUE(elevator.IsDefault());
}

class NavigationSystemTest : public ::testing::Test {
protected:
    // Each call makes a new object with its own system, so a test can have several at once.
    // Ownership of the surfaces moves into the system, and the returned pointer is good only until
    // its GameObject is destroyed.
    NavigationSystem* MakeSystem(const std::vector<SurfaceSpec>& specs) {
        auto* object = engine::GameObject::Create("Navigation");
        return object->AddComponent<NavigationSystem>(NavigationTest::MakeSurfaces(specs));
    }
    // The test framework builds a new fixture for each test, so each one starts with an engine of
    // its own, made before the test body creates objects.
    engine::Engine engine;
};

TEST_F(NavigationSystemTest, NearestSurfaceQueries) {
    // 0 and 1 are equally near (0.5, 0.5); 2 is a subclass of DefaultSurface; 3 an elevator.
    auto* nav = MakeSystem({{{0, 0}, {1, 0}},
                            {{0, 1}, {1, 1}},
                            {{5, 0}, {6, 0}, Kind::Narrow},
                            {{5, 1}, {6, 1}, Kind::Elevator}});
    const auto& s = nav->Surfaces();
    Surface* found = nullptr;
    Vector3 point;

    // Both candidates are 0.5 away and within the limit of 1, so the one earlier in the list wins.
    EXPECT_TRUE(nav->TryGetNearestSurface({0.5f, 0.5f}, found, point, 1));
    EXPECT_EQ(found, s[0]);
    ExpectNear(point, {0.5f, 0});

    // The limit of 0.4 is below the distance of 0.5. Since found and point still hold the previous
    // answer, this also proves that a failed query resets them.
    EXPECT_FALSE(nav->TryGetNearestSurface({0.5f, 0.5f}, found, point, 0.4f));
    EXPECT_EQ(found, nullptr);
    ExpectNear(point, {});

    struct KindCase {
        const char* name;
        SurfaceKindList kinds;
        Surface* expected;
    };
    // From (5.5, 0.4) the narrow surface is 0.4 away and the elevator 0.6, both within the limit
    // of 1. Asking for elevators alone must thus pass over the nearer surface, and an empty list
    // accepts nothing rather than everything.
    const std::vector<KindCase> kindCases = {
        {"a subclass of a listed kind does not match", {typeid(DefaultSurface)}, nullptr},
        {"the exact class matches", {typeid(NavigationTest::NarrowSurface)}, s[2]},
        {"elevators only", {typeid(ElevatorSurface)}, s[3]},
        {"no kinds", {}, nullptr},
    };
    for (const auto& c : kindCases) {
        SCOPED_TRACE(c.name);
        bool result = nav->TryGetNearestValidSurface({5.5f, 0.4f}, c.kinds, found, point, 1);
        EXPECT_EQ(result, c.expected != nullptr);
        EXPECT_EQ(found, c.expected);
    }
    // CanWalk is not consulted.
    s[0]->SetCanWalk(false);
    EXPECT_TRUE(nav->TryGetNearestSurface({0.5f, 0.1f}, found, point, 1));
    EXPECT_EQ(found, s[0]);
}

TEST_F(NavigationSystemTest, NearestForegroundConnectionPrefersTheDefaultSide) {
    // 0-1 default/default (A side offered), 1-2 default/back layer, 2-3 back/back (skipped).
    auto* nav = MakeSystem({{{0, 0}, {1, 0}}, {{1, 0}, {2, 0}}, {{2, 0}, {3, 0}}, {{3, 0}, {4, 0}}});
    const auto& s = nav->Surfaces();
    s[2]->SetSortingLayer("Back");
    s[3]->SetSortingLayer("Back");
    Surface* found = nullptr;
    Vector3 point;
    // The query has no distance limit: the connection at (1, 0) is more than 3 away and is still
    // found. Both of its sides qualify, so side A is offered.
    ASSERT_TRUE(nav->TryGetNearestForegroundConnection({0.9f, 3}, found, point));
    EXPECT_EQ(found, s[0]);
    ExpectNear(point, {1, 0});
    // The connection at (3, 0) is only 0.5 away but is passed over, which leaves the one at (2,
    // 0), 1.5 away.
    ASSERT_TRUE(nav->TryGetNearestForegroundConnection({3.5f, 0}, found, point));
    EXPECT_EQ(found, s[1]);  // the 2-3 connection has no default side
    ExpectNear(point, {2, 0});

    auto* backOnly = MakeSystem({{{0, 0}, {1, 0}}, {{1, 0}, {2, 0}}});
    backOnly->Surfaces()[0]->SetSortingLayer("Back");
    backOnly->Surfaces()[1]->SetSortingLayer("Back");
    EXPECT_FALSE(backOnly->TryGetNearestForegroundConnection({0, 0}, found, point));
    EXPECT_EQ(found, nullptr);
}

TEST_F(NavigationSystemTest, RegistersWhileEnabled) {
    auto* first = MakeSystem({{{0, 0}, {1, 0}}});
    // No frame has run yet, so the system must register as soon as the component is added.
    EXPECT_EQ(GameServices::GetService<INavigationService>(), first);
    first->SetEnabled(false);
    EXPECT_EQ(GameServices::GetService<INavigationService>(), nullptr);
    first->SetEnabled(true);
    EXPECT_EQ(GameServices::GetService<INavigationService>(), first);

    // A second shop loaded alongside takes over; the first one leaving keeps it registered.
    auto* second = MakeSystem({{{0, 0}, {1, 0}}});
    EXPECT_EQ(GameServices::GetService<INavigationService>(), second);
    engine::GameObject::Destroy(&first->GetGameObject());
    engine.RunFrame();
    // By now the service slot belongs to second. A system that leaves may clear the slot only if
    // it still holds it, or this lookup would give null.
    EXPECT_EQ(GameServices::GetService<INavigationService>(), second);
    engine::GameObject::Destroy(&second->GetGameObject());
    engine.RunFrame();
    EXPECT_EQ(GameServices::GetService<INavigationService>(), nullptr);
}

TEST_F(NavigationSystemTest, RemovingASurfaceDropsItsConnections) {
    auto* nav = MakeSystem({{{0, 0}, {1, 0}}, {{1, 0}, {2, 0}}, {{2, 0}, {3, 0}}});
    ASSERT_EQ(nav->Connections().size(), 2u);
    // The middle surface takes part in both connections, so both must go. Its neighbour's own list
    // is checked too, because it is kept apart from the system's list and would otherwise still
    // lead to the removed surface.
    nav->RemoveSurface(1);
    EXPECT_TRUE(nav->Connections().empty());
    EXPECT_TRUE(nav->Surfaces()[0]->Connections().empty());
}

TEST_F(NavigationSystemTest, WaypointSnapsWhenMovedAndKeepsItsLastSnap) {
    auto* waypointObject = engine::GameObject::Create("Spot");
    waypointObject->SetPosition({0.5f, 0.03f});
    auto* waypoint = waypointObject->AddComponent<Waypoint>();
    // No navigation service yet: nothing to snap to, tried again every frame.
    engine.RunFrame();
    EXPECT_EQ(waypoint->GetSurface(), nullptr);

    auto* nav = MakeSystem({{{0, 0}, {1, 0}}, {{0, 2}, {1, 2}}});
    engine.RunFrame();
    // The waypoint was not moved since the last frame, so this snap comes from the repeated
    // attempt alone. It also pulls the object from y = 0.03 down to 0.
    EXPECT_EQ(waypoint->GetSurface(), nav->Surfaces()[0]);
    ExpectNear(waypointObject->Position(), {0.5f, 0});

    // This is 0.04 below the second surface, within reach, so the snap changes surface and the
    // position becomes (0.2, 2).
    waypointObject->SetPosition({0.2f, 1.96f});
    engine.RunFrame();
    EXPECT_EQ(waypoint->GetPositionInSurface().Surface, nav->Surfaces()[1]);
    ExpectNear(waypoint->GetPositionInSurface().Position, {0.2f, 2});

    // Moved out of reach: it keeps the previous snap.
    waypointObject->SetPosition({0.5f, 1});
    engine.RunFrame();
    // The object is now 1 away from both surfaces. Object and snap may therefore disagree: the
    // object stays at (0.5, 1) while the stored position remains (0.2, 2).
    EXPECT_EQ(waypoint->GetSurface(), nav->Surfaces()[1]);
    ExpectNear(waypoint->GetPositionInSurface().Position, {0.2f, 2});
    ExpectNear(waypointObject->Position(), {0.5f, 1});
}

TEST_F(NavigationSystemTest, WaypointOutOfReachNeverGetsASurface) {
    MakeSystem({{{0, 0}, {1, 0}}});
    auto* object = engine::GameObject::Create("Far");
    // At 0.06 the surface is just out of reach, whereas 0.04 was close enough in the test above.
    object->SetPosition({0.5f, 0.06f});
    auto* waypoint = object->AddComponent<Waypoint>();
    // The second frame gives the waypoint a repeated attempt, which must fail as well.
    engine.RunFrames(2);
    PositionInSurface position = waypoint->GetPositionInSurface();
    EXPECT_EQ(position.Surface, nullptr);
    ExpectNear(position.Position, {});
}

TEST_F(NavigationSystemTest, TriggerReportsOnlyMovingCharacters) {
    auto* spot = engine::GameObject::Create("Elevator door")->AddComponent<Waypoint>();
    auto* trigger = spot->GetGameObject().AddComponent<WaypointTrigger>(spot);
    std::vector<WaypointTrigger::Data> entered, exited;
    // The data is copied into the vectors, so it can be examined after the calls. The lambdas
    // refer to these locals, which must outlive every call of the trigger below.
    trigger->OnEntered += [&](const WaypointTrigger::Data& d) { entered.push_back(d); };
    trigger->OnExited += [&](const WaypointTrigger::Data& d) { exited.push_back(d); };

    auto* walker = engine::GameObject::Create("Worker");
    auto* follower = walker->AddComponent<PathFollower>();
    auto* crate = engine::GameObject::Create("Crate");

    // The handlers are called directly, so no colliders are needed. The crate has no component
    // that can move, and neither its entry nor its exit may raise an event.
    trigger->OnTriggerEnter2D(*crate);
    trigger->OnTriggerEnter2D(*walker);
    trigger->OnTriggerExit2D(*crate);
    trigger->OnTriggerExit2D(*walker);

    ASSERT_EQ(entered.size(), 1u);
    ASSERT_EQ(exited.size(), 1u);
    EXPECT_EQ(entered[0].Entity, walker);
    // Compares with the ICanMove part of the follower, whose address need not be that of the
    // follower itself.
    EXPECT_EQ(entered[0].Movement, static_cast<ICanMove*>(follower));
    EXPECT_EQ(entered[0].Waypoint, spot);
    EXPECT_TRUE(exited[0].Equals(entered[0]));
    // Differs from the entry in the waypoint alone, which is enough to make it unequal. The extra
    // parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_FALSE((WaypointTrigger::Data{walker, follower, nullptr}).Equals(entered[0]));
}

TEST_F(NavigationSystemTest, TriggerCollidersReachTheWaypointTrigger) {
    auto* spot = engine::GameObject::Create("Door")->AddComponent<Waypoint>();
    auto* area = spot->GetGameObject().AddComponent<engine::CircleCollider2D>();
    area->SetRadius(1);
    area->SetIsTrigger(true);
    auto* trigger = spot->GetGameObject().AddComponent<WaypointTrigger>(spot);
    int entered = 0, exited = 0;
    trigger->OnEntered += [&](const WaypointTrigger::Data&) { ++entered; };
    trigger->OnExited += [&](const WaypointTrigger::Data&) { ++exited; };

    auto* walker = engine::GameObject::Create("Worker");
    walker->AddComponent<PathFollower>();
    walker->AddComponent<engine::CircleCollider2D>()->SetRadius(0.2f);
    // Moved away before the first frame, so that no entry is counted for the place where the
    // walker was created.
    walker->SetPosition({5, 0, 0});
    engine.RunFrames(2);
    // The radii add up to 1.2: the circles are apart at a distance of 5 and overlap at 0.5. The
    // walker then stays for two frames, and the count of 1 shows that staying inside is not
    // reported as another entry.
    walker->SetPosition({0.5f, 0, 0});
    engine.RunFrames(2);
    EXPECT_EQ(entered, 1);
    walker->SetPosition({5, 0, 0});
    engine.RunFrames(2);
    EXPECT_EQ(exited, 1);
}
