/*
 * Checks a static registry that keeps one object pointer per interface type. Each test registers
 * stack objects, then looks them up by type and compares the pointer or its answers. The registry
 * outlives a single test, so the fixture's teardown empties it, and the tests rely on starting
 * with no entries.
 */
#include <gtest/gtest.h>

#include "core/GameServices.h"

namespace {

using ServiceLocator::GameServices;

class IAlpha {
public:
    virtual ~IAlpha() = default;
    virtual int Alpha() const = 0;
};
class IBeta {
public:
    virtual ~IBeta() = default;
    virtual int Beta() const = 0;
};
class AlphaBeta : public IAlpha, public IBeta {
public:
    explicit AlphaBeta(int id) : id_(id) {}
    int Alpha() const override { return id_; }
    // Ten times the id, so a call that lands in the wrong base shows up: id 4 must give 4 from
    // Alpha and 40 from Beta.
    int Beta() const override { return id_ * 10; }

private:
    int id_;
};

class GameServicesTest : public ::testing::Test {
protected:
    // The registered objects are locals of the test body and are already gone here, so a leftover
    // entry would hand the next test a dangling pointer.
    void TearDown() override {
        GameServices::DeregisterService<IAlpha>();
        GameServices::DeregisterService<IBeta>();
        GameServices::DeregisterService<AlphaBeta>();
    }
};

TEST_F(GameServicesTest, SecondRegistrationReplacesFirst) {
    AlphaBeta first(1), second(2);
    GameServices::RegisterService<IAlpha>(&first);
    GameServices::RegisterService<IAlpha>(&second);
    ASSERT_NE(GameServices::GetService<IAlpha>(), nullptr);
    EXPECT_EQ(GameServices::GetService<IAlpha>()->Alpha(), 2);
}

TEST_F(GameServicesTest, DeregisteredOrNeverRegisteredGivesNone) {
    EXPECT_EQ(GameServices::GetService<IAlpha>(), nullptr);
    GameServices::DeregisterService<IAlpha>();  // nothing to remove: no effect
    AlphaBeta service(1);
    GameServices::RegisterService<IAlpha>(&service);
    GameServices::DeregisterService<IAlpha>();
    EXPECT_EQ(GameServices::GetService<IAlpha>(), nullptr);
}

TEST_F(GameServicesTest, FoundOnlyUnderTheInterfaceItWasRegisteredWith) {
    // Lookup goes by the type named at registration, not by what else the object implements.
    AlphaBeta service(3);
    GameServices::RegisterService<IAlpha>(&service);
    EXPECT_EQ(GameServices::GetService<AlphaBeta>(), nullptr);
    EXPECT_EQ(GameServices::GetService<IBeta>(), nullptr);
    EXPECT_EQ(GameServices::GetService<IAlpha>(), static_cast<IAlpha*>(&service));
}

TEST_F(GameServicesTest, ObjectRegisteredUnderTwoInterfacesAnswersThroughEach) {
    AlphaBeta service(4);
    GameServices::RegisterService<IAlpha>(&service);
    GameServices::RegisterService<IBeta>(&service);
    // The second base sits at another address inside the object; each entry must give the
    // right sub-object back.
    EXPECT_EQ(GameServices::GetService<IAlpha>()->Alpha(), 4);
    EXPECT_EQ(GameServices::GetService<IBeta>()->Beta(), 40);
    GameServices::DeregisterService<IAlpha>();
    EXPECT_NE(GameServices::GetService<IBeta>(), nullptr);
}

}  // namespace
