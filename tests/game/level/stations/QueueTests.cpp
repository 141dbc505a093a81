#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/navigation/Surface.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "level/stations/queues/PetShopQueue.h"

using namespace Voredude::Gameplay::Stations;
using Voredude::Navigation::PositionInSurface;

namespace {

struct Spot : Voredude::Navigation::IGrounded {
    PositionInSurface at;
    Voredude::Navigation::Surface* GetSurface() override { return at.Surface; }
    PositionInSurface GetPositionInSurface() override { return at; }
};

// A member that writes down what it is told.
struct Member : ICanQueue {
    explicit Member(std::string n, std::vector<std::string>* log) : name(std::move(n)), log(log) {}
    void HandleQueuePositionUpdated(const PositionInQueue& p) override {
        place = p;
        log->push_back(name + "@" + std::to_string(p.Index) + "/" + std::to_string(p.Length));
    }
    void HandleFirstInQueue() override { log->push_back(name + " first"); }
    std::string name;
    std::vector<std::string>* log;
    PositionInQueue place;
};

// A straight floor of length 2.5 from the station (x = 0) away along x.
class Queues : public ::testing::Test {
protected:
    Queues() {
        start.at = {&floor, {0, 0, 0}};
        end.at = {&floor, {2.5f, 0, 0}};
        queue = engine::GameObject::Create("Queue")->AddComponent<PetShopQueue>();
        queue->SetQueueDistance(1.f);
        queue->SetEnds(&start, &end);
    }
    engine::Engine engine;
    Voredude::Navigation::DefaultSurface floor{{0, 0, 0}, {2.5f, 0, 0}};
    Spot start, end;
    PetShopQueue* queue = nullptr;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(Queues, PlacesLieOneDistanceApartAndThoseBeyondThePathAtItsEnd) {
    QueuePositionSolver solver(start.at, end.at, 1.f, Voredude::Navigation::SurfaceKinds::DefaultKinds());
    EXPECT_FLOAT_EQ(solver.TotalPathLength(), 2.5f);
    // The same path with points repeated gives the same places.
    QueuePositionSolver repeated({start.at, start.at, {&floor, {1.5f, 0, 0}}, {&floor, {1.5f, 0, 0}}, end.at},
                                 1.f);
    const float expected[] = {0, 1, 2, 2.5f, 2.5f, 2.5f};
    for (int index = 0; index < 6; ++index) {
        for (const QueuePositionSolver* s : {&solver, &repeated}) {
            const PositionInSurface place = s->CalculatePositionInQueue(index);
            EXPECT_FLOAT_EQ(place.Position.x, expected[index]) << "place " << index;
            EXPECT_EQ(place.Surface, &floor) << "place " << index;
        }
    }
    QueuePositionSolver empty(std::vector<PositionInSurface>{}, 1.f);
    EXPECT_EQ(empty.CalculatePositionInQueue(2).Surface, nullptr);
}

TEST_F(Queues, MembersAreToldTheirPlacesAndTheHeadThatItIsFirst) {
    Member a("a", &log), b("b", &log), c("c", &log), d("d", &log);
    for (Member* m : {&a, &b, &c}) queue->Join(m);
    EXPECT_EQ(log, (std::vector<std::string>{"a@0/1", "a first", "b@1/2", "c@2/3"}));
    log.clear();
    queue->Leave(&b);  // the members ahead hear nothing
    EXPECT_EQ(log, (std::vector<std::string>{"c@1/2"}));
    queue->Join(&b);
    log.clear();
    // A fourth member does not fit at the full distance (three places on 2.5 units): the whole
    // line closes up, its last member at the path's end.
    queue->Join(&d);
    EXPECT_EQ(log, (std::vector<std::string>{"a@0/4", "c@1/4", "b@2/4", "d@3/4"}));
    EXPECT_FLOAT_EQ(d.place.Position.Position.x, 2.5f);
    EXPECT_FLOAT_EQ(d.place.FacingDirection.x, -2.5f);  // toward the head
    log.clear();
    queue->Leave(&c);  // it fits again: everyone moves back to the full distance
    EXPECT_EQ(log, (std::vector<std::string>{"a@0/3", "b@1/3", "d@2/3"}));
    log.clear();
    queue->Leave(&a);
    EXPECT_EQ(log, (std::vector<std::string>{"b@0/2", "d@1/2", "b first"}));
    log.clear();
    queue->Leave(&a);  // not in the line any more
    EXPECT_TRUE(log.empty());

    // After a clear the line starts again, and its new head is told, even when it headed it before.
    queue->Clear();
    queue->Join(&b);
    EXPECT_EQ(log, (std::vector<std::string>{"b@0/1", "b first"}));
    EXPECT_EQ(queue->FirstMember(), &b);
}

// Nobody stands on top of another: a line longer than its path holds at the queue distance
// stands evenly closer together between the head and the path's end.
TEST_F(Queues, ALineLongerThanItsPathClosesUpEvenly) {
    QueuePositionSolver solver(start.at, end.at, 1.f, Voredude::Navigation::SurfaceKinds::DefaultKinds());
    EXPECT_EQ(solver.PlacesAtFullDistance(), 3);
    struct Case {
        int length;
        std::vector<float> xs;
    };
    for (const Case& c : {Case{1, {0}}, Case{3, {0, 1, 2}}, Case{4, {0, 2.5f / 3, 5.f / 3, 2.5f}},
                          Case{6, {0, 0.5f, 1, 1.5f, 2, 2.5f}}}) {
        for (int index = 0; index < c.length; ++index)
            EXPECT_NEAR(solver.CalculatePositionInQueue(index, c.length).Position.x, c.xs[index], 1e-5f)
                << "place " << index << " of " << c.length;
    }
    // A path of exactly two distances has three places at the full distance.
    QueuePositionSolver exact({start.at, {&floor, {2, 0, 0}}}, 1.f);
    EXPECT_EQ(exact.PlacesAtFullDistance(), 3);
}

TEST_F(Queues, AMemberMovedToTheFrontPassesThoseAheadWhoAreToldTheirNewPlaces) {
    Member a("a", &log), b("b", &log), c("c", &log), d("d", &log);
    for (Member* m : {&a, &b, &c, &d}) queue->Join(m);
    log.clear();
    queue->MoveToFront(&c);  // the member behind it hears nothing
    EXPECT_EQ(log, (std::vector<std::string>{"c@0/4", "a@1/4", "b@2/4", "c first"}));
    EXPECT_EQ(queue->Members(), (std::vector<ICanQueue*>{&c, &a, &b, &d}));
    log.clear();
    queue->MoveToFront(&c);  // already the head
    Member stranger("x", &log);
    queue->MoveToFront(&stranger);  // not in the line
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(queue->Members().size(), 4u);
    queue->Leave(&c);
    EXPECT_EQ(queue->FirstMember(), &a);
    EXPECT_EQ(log.back(), "a first");  // the head sent back is told again once it heads the line
}
