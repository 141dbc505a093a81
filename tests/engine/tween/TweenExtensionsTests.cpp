/*
 * Checks the shortcuts that move, scale and rotate a GameObject, and the fades that work through a
 * getter and a setter. Tables pair a starter with the values expected half-way and at the end.
 * Frames last 0.1 s and the checked tweens 1 s, so five frames are half and ten the whole; a
 * linear ease makes half the time half the distance. The last test covers how an object's tweens
 * are killed together and what a null object gives.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenExtensions.h"

using namespace engine;
using namespace engine::tween;

namespace {

// Compares with a margin, because ten float steps of 0.1 need not add up to exactly 1.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& name) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << name;
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << name;
    EXPECT_NEAR(actual.z, expected.z, 1e-4) << name;
}

}  // namespace

TEST(TweenExtensions, TransformShortcutsMoveTheirPart) {
    Engine engine{EngineConfig{.fixedDeltaTime = 0.1f}};
    struct Case {
        const char* name;
        std::function<Tween(GameObject*)> start;
        // Picks the space or property that half and end are given in.
        std::function<Vector3(GameObject*)> read;
        Vector3 half, end;
    };
    auto local = [](GameObject* o) { return o->LocalPosition(); };
    auto world = [](GameObject* o) { return o->Position(); };
    auto scale = [](GameObject* o) { return o->LocalScale(); };
    const Case cases[] = {
        {"local move",
         [](GameObject* o) {
             return MoveLocal(o, {11, 2, 3}, 1);
         },
         local,
         {6, 2, 3},
         {11, 2, 3}},
        {"local x", [](GameObject* o) { return MoveLocalX(o, 5, 1); }, local, {3, 2, 3}, {5, 2, 3}},
        {"local y", [](GameObject* o) { return MoveLocalY(o, 0, 1); }, local, {1, 1, 3}, {1, 0, 3}},
        {"local z", [](GameObject* o) { return MoveLocalZ(o, 5, 1); }, local, {1, 2, 4}, {1, 2, 5}},
        // The parent sits at (10, 0, 0) with scale 2, so the child starts at world (12, 4, 6).
        {"world move",
         [](GameObject* o) {
             return Move(o, {20, 0, 0}, 1);
         },
         world,
         {16, 2, 3},
         {20, 0, 0}},
        {"world x", [](GameObject* o) { return MoveX(o, 8, 1); }, world, {10, 4, 6}, {8, 4, 6}},
        {"world y", [](GameObject* o) { return MoveY(o, 0, 1); }, world, {12, 2, 6}, {12, 0, 6}},
        {"scale",
         [](GameObject* o) {
             return Scale(o, {3, 3, 1}, 1);
         },
         scale,
         {2, 2, 1},
         {3, 3, 1}},
        {"uniform scale",
         [](GameObject* o) { return Scale(o, 0.0f, 1); },
         scale,
         {0.5f, 0.5f, 0.5f},
         {0, 0, 0}},
        {"scale x", [](GameObject* o) { return ScaleX(o, 2, 1); }, scale, {1.5f, 1, 1}, {2, 1, 1}},
        {"scale y", [](GameObject* o) { return ScaleY(o, 3, 1); }, scale, {1, 2, 1}, {1, 3, 1}},
        {"scale z", [](GameObject* o) { return ScaleZ(o, 0, 1); }, scale, {1, 1, 0.5f}, {1, 1, 0}},
    };
    // The moved and scaled parent keeps world and local values apart: world x is 10 + 2 * local x.
    // Moving world x to 8 therefore has to put local x at -1, and a shortcut that mixed up the
    // spaces would miss its numbers.
    auto* parent = GameObject::Create("Parent");
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalScale({2, 2, 2});
    for (const auto& c : cases) {
        // A new object for each case starts at scale (1, 1, 1), with no tween of an earlier case
        // on it.
        auto* object = GameObject::Create(c.name, parent);
        object->SetLocalPosition({1, 2, 3});
        Tween t = c.start(object);
        t.SetEase(Ease::Linear);
        // Target() is an untyped pointer. The address of the Object base may differ from that of
        // the GameObject, so the cast has to come before the comparison.
        EXPECT_EQ(t.Target(), static_cast<const Object*>(object)) << c.name;
        engine.RunFrames(5);
        ExpectNear(c.read(object), c.half, std::string(c.name) + " half-way");
        engine.RunFrames(5);
        ExpectNear(c.read(object), c.end, std::string(c.name) + " at the end");
        EXPECT_FALSE(t.IsActive()) << c.name;
    }
}

TEST(TweenExtensions, RotateModes) {
    Engine engine{EngineConfig{.fixedDeltaTime = 0.1f}};
    struct Case {
        const char* name;
        float from, to;
        RotateMode mode;
        float half, end;
    };
    // Fast takes the shorter way: 350 to 10 turns by +20 and passes 360, while 10 to 300 turns by
    // -70 and is at -25 half-way. FastBeyond360 covers all 720 degrees. The two add modes treat
    // the value as an amount, so 30 and 90 end at 120, with 75 half-way.
    const Case cases[] = {
        {"short way across zero", 350, 10, RotateMode::Fast, 0, 10},
        {"short way backwards", 10, 300, RotateMode::Fast, -25, 300},
        {"beyond a turn", 0, 720, RotateMode::FastBeyond360, 360, 720},
        {"added", 30, 90, RotateMode::WorldAxisAdd, 75, 120},
        {"added locally", 30, -90, RotateMode::LocalAxisAdd, -15, -60},
    };
    for (const auto& c : cases) {
        auto* object = GameObject::Create(c.name);
        object->SetRotation(c.from);
        // The returned handle is dropped after the ease is set; the engine keeps the tween running
        // without it.
        Rotate(object, c.to, 1, c.mode).SetEase(Ease::Linear);
        engine.RunFrames(5);
        // Folds the difference into -180 to 180, so 360 and 0 count as the same angle.
        float half = std::remainder(object->Rotation() - c.half, 360.0f);
        EXPECT_NEAR(half, 0, 1e-3) << c.name << ": " << object->Rotation();
        engine.RunFrames(5);
        // Not folded here: the end has to be the number itself, 10 and not 370, or 300 and not
        // -60.
        EXPECT_NEAR(object->Rotation(), c.end, 1e-3) << c.name;
    }
}

TEST(TweenExtensions, FadesChangeOnlyTheAlpha) {
    Engine engine{EngineConfig{.fixedDeltaTime = 0.1f}};
    Color color{0.2f, 0.4f, 0.6f, 1};
    float alpha = 0;
    // The getter's type decides what is faded: a Color changes in its alpha, a float as a whole.
    Fade([&] { return color; }, [&](Color c) { color = c; }, 0, 1).SetEase(Ease::Linear);
    Fade([&] { return alpha; }, [&](float a) { alpha = a; }, 1, 1).SetEase(Ease::Linear);
    engine.RunFrames(5);
    // Exact, since the other channels must pass through the tween unchanged.
    EXPECT_EQ(color.r, 0.2f);
    EXPECT_EQ(color.g, 0.4f);
    EXPECT_EQ(color.b, 0.6f);
    EXPECT_NEAR(color.a, 0.5f, 1e-4);
    EXPECT_NEAR(alpha, 0.5f, 1e-4);
    engine.RunFrames(5);
    EXPECT_EQ(color.a, 0);
    EXPECT_EQ(alpha, 1);
}

TEST(TweenExtensions, ObjectTweensStopWithTheirObject) {
    Engine engine{EngineConfig{.fixedDeltaTime = 0.1f}};
    auto* object = GameObject::Create("Button");
    auto grow = Scale(object, 2.0f, 1);
    auto move = MoveLocal(object, {1, 1, 0}, 1);
    auto* other = GameObject::Create("Other");
    auto spin = Rotate(other, 90, 1);
    engine.RunFrames(2);
    // The shortcuts made the object their target, so both of its tweens are found, and the one on
    // the other object plays on.
    EXPECT_EQ(KillByTarget(object), 2);
    EXPECT_FALSE(grow.IsActive());
    EXPECT_FALSE(move.IsActive());
    EXPECT_TRUE(spin.IsActive());

    // No object, no tween: the handle is empty and every command on it does nothing.
    auto none = MoveLocal(nullptr, {1, 1, 1}, 1);
    none.SetEase(Ease::InQuad).Kill();
    EXPECT_FALSE(none.IsActive());
}
