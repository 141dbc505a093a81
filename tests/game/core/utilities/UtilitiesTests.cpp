/*
 * Pins down the edge behaviour of the small helpers the game shares: ranges, collections, strings,
 * vectors, component lookups and the component cache. The range test is table-driven, and the
 * others call the helpers directly on small literal inputs. Tests that create game objects first
 * build an engine, because the objects are placed in its active scene. Random results are made
 * repeatable by seeding, or are checked only for properties that hold for every draw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <vector>

#include "core/Entity.h"
#include "core/utilities/CollectionExtensions.h"
#include "core/utilities/MathExtensions.h"
#include "core/utilities/MinMax.h"
#include "core/utilities/SceneExtensions.h"
#include "core/utilities/SceneObjectComponentCache.h"
#include "core/utilities/StringExtensions.h"
#include "engine/core/Engine.h"

using namespace Voredude::Utilities;
using engine::Vector3;

TEST(MinMax, RangeOperations) {
    struct Case {
        MinMax range;
        float in;
        float clamp, inverseLerp, lerp;
        bool contains;
    };
    // Lerp limits its factor to 0..1, so 5 on {0, 10} gives 10 and -1 gives 0. The range {2, 2}
    // has no width, and InverseLerp returns 0 for it instead of dividing by zero. For {-4, 4}, the
    // value 0 lies halfway, hence 0.5.
    const Case cases[] = {
        {{0, 10}, 5, 5, 0.5f, 10, true}, {{0, 10}, 15, 10, 1, 10, false}, {{0, 10}, -1, 0, 0, 0, false},
        {{2, 2}, 5, 2, 0, 2, false},     {{-4, 4}, 0, 0, 0.5f, -4, true},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(c.range.Clamp(c.in), c.clamp) << c.range.ToString() << " " << c.in;
        EXPECT_FLOAT_EQ(c.range.InverseLerp(c.in), c.inverseLerp) << c.range.ToString() << " " << c.in;
        EXPECT_FLOAT_EQ(c.range.Lerp(c.in), c.lerp) << c.range.ToString() << " " << c.in;
        EXPECT_EQ(c.range.Contains(c.in), c.contains) << c.range.ToString() << " " << c.in;
    }
    EXPECT_EQ(MinMax(0, 1.5f).ToString(), "(Min: 0 Max: 1.5)");
    engine::Random::Default().Seed(7);
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(MinMax(3, 4).Contains(MinMax(3, 4).Random()));
}

TEST(CollectionExtensions, IndexRandomAndShuffle) {
    std::vector<int> v{4, 8, 8, 15};
    // The value 8 sits at indexes 1 and 2; the first match wins.
    EXPECT_EQ(CollectionExtensions::FindIndex(v, 8), 1);
    int index = 0;
    // A failed search overwrites the output with -1, so an earlier value does not survive.
    EXPECT_FALSE(CollectionExtensions::TryFindIndex(v, 99, index));
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(CollectionExtensions::IsOutOfRange(v, 4));
    EXPECT_TRUE(CollectionExtensions::IsOutOfRange(v, -1));
    EXPECT_FALSE(CollectionExtensions::IsOutOfRange(v, 3));
    // An empty collection yields the default value of its element type, which for int cannot be
    // told from a real 0.
    EXPECT_EQ(CollectionExtensions::GetRandom(std::vector<int>{}), 0);

    engine::Random a(42), b(42);
    std::vector<int> one{1};
    ListExtensions::Shuffle(one, a);  // draws nothing
    // Both generators share a seed, so their next values agree only if shuffling a single element
    // consumed no draw.
    EXPECT_EQ(a.NextUInt64(), b.NextUInt64());
    std::vector<int> many{1, 2, 3, 4, 5, 6, 7, 8};
    ListExtensions::Shuffle(many, a);
    // Sorting a copy shows that the shuffle kept every element exactly once, without depending on
    // the order it produced.
    std::vector<int> sorted = many;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));

    std::map<int, int> target{{1, 1}};
    DictionaryExtensions::AddRange(target, std::map<int, int>{{2, 2}});
    EXPECT_EQ(target.size(), 2u);
    // Key 1 is already present, and a duplicate key throws instead of replacing the value.
    EXPECT_THROW(DictionaryExtensions::AddRange(target, std::map<int, int>{{1, 5}}), std::invalid_argument);

    std::vector<int> into{0};
    // The items at indexes 1 and 2 are appended behind the 0 already there; the target list is not
    // cleared first.
    ListExtensions::GetRangeNonAlloc(v, into, 1, 2);
    EXPECT_EQ(into, (std::vector<int>{0, 8, 8}));
}

TEST(StringExtensions, CaseAndColour) {
    EXPECT_EQ(StringExtensions::FromPascalToSnake("PetShop"), "pet_shop");
    EXPECT_EQ(StringExtensions::FromPascalToSnake("ABC"), "a_b_c");
    EXPECT_EQ(StringExtensions::FirstCharToUpper("feeder"), "Feeder");
    try {
        StringExtensions::FirstCharToUpper(std::string_view{});
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "input cannot be empty");
    }
    try {
        // The cast picks the pointer overload. A null pointer and an empty view throw the same
        // exception type but with different messages.
        StringExtensions::FirstCharToUpper(static_cast<const char*>(nullptr));
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "input");
    }
    // Alpha 0.5 is 127.5 on the 0..255 scale and rounds up to 128, written as 80.
    EXPECT_EQ(RichTextExtensions::WithColor("hi", engine::Color(1, 0, 0, 0.5f)),
              "<color=#FF000080>hi</color>");
}

TEST(VectorExtensions, DistancesAndPaths) {
    // A distance equal to the limit still counts as near.
    EXPECT_TRUE(VectorExtensions::IsNear({0, 0, 0}, {0.1f, 0, 0}, 0.1f));
    EXPECT_FALSE(VectorExtensions::IsNear({0, 0, 0}, {0.2f, 0, 0}, 0.1f));
    // The first leg is 5 long (a 3-4-5 triangle) and the second 1, so the path is 6. A single
    // point has no leg and gives 0.
    EXPECT_FLOAT_EQ(VectorExtensions::CalculatePathLength({{0, 0, 0}, {3, 4, 0}, {3, 5, 0}}), 6);
    EXPECT_FLOAT_EQ(VectorExtensions::CalculatePathLength({{1, 1, 1}}), 0);
    EXPECT_FLOAT_EQ(CameraExtensions::GetOrtographicWidth(10, 0.5f), 5);
    EXPECT_FLOAT_EQ(CameraExtensions::GetOrthographicSizeToMatchWidth(10, 0.5f), 10);
}

namespace {
struct Marker : engine::Behaviour {};
struct Other : engine::Behaviour {};
struct Probe : Voredude::Entity {};
}  // namespace

TEST(SceneExtensions, ComponentLookups) {
    engine::Engine engine;
    auto* origin = engine::GameObject::Create("Origin");
    auto* probe = origin->AddComponent<Probe>();
    auto* marker = origin->AddComponent<Marker>();
    EXPECT_EQ(SceneComponentExtensions::GetOtherComponent<engine::Behaviour>(*probe), marker);
    // The component asked from is skipped, and no second Probe sits on the object.
    EXPECT_EQ(SceneComponentExtensions::GetOtherComponent<Probe>(*probe), nullptr);
    EXPECT_EQ(probe->GetComponent<Marker>(), marker);

    auto* child = engine::GameObject::Create("Child", origin);
    auto* grandChild = engine::GameObject::Create("GrandChild", child);
    grandChild->AddComponent<Other>();
    Other* found = nullptr;
    EXPECT_FALSE(SceneComponentExtensions::TryGetComponentInChildren(*probe, found));  // direct children only
    child->AddComponent<Other>();
    EXPECT_TRUE(SceneComponentExtensions::TryGetComponentInChildren(*probe, found));

    auto* near = engine::GameObject::Create("Near")->AddComponent<Marker>();
    near->GetGameObject().SetPosition({1, 0, 0});
    auto* tie = engine::GameObject::Create("Tie")->AddComponent<Marker>();
    tie->GetGameObject().SetPosition({-1, 0, 0});
    auto* far = engine::GameObject::Create("Far")->AddComponent<Marker>();
    far->GetGameObject().SetPosition({5, 0, 0});
    // "Near" and "Tie" are both at distance 1 from the origin; the one earlier in the list wins.
    std::vector<Marker*> items{far, near, tie};
    EXPECT_EQ(TransformExtensions::GetNearestComponent<Marker>(*origin, items), near);
    EXPECT_EQ(TransformExtensions::GetNearestComponent<Marker>(*origin, std::vector<Marker*>{}), nullptr);

    DistanceBasedSorter sorter(probe);
    // Null entries are allowed and sort ahead of every real component, after which the distance to
    // the probe decides: 1 before 5.
    std::vector<const engine::Behaviour*> sorted{far, nullptr, near};
    std::sort(sorted.begin(), sorted.end(), sorter);
    EXPECT_EQ(sorted, (std::vector<const engine::Behaviour*>{nullptr, near, far}));

    Probe* root = nullptr;
    EXPECT_TRUE(SceneExtensions::TryFindRootObjectOfType(engine.Scenes().ActiveScene(), root));
    EXPECT_EQ(root, probe);
}

namespace {
struct CountingObject : engine::Behaviour {};
}  // namespace

TEST(SceneObjectComponentCache, RemembersHitsAndMisses) {
    engine::Engine engine;
    auto* with = engine::GameObject::Create("With");
    auto* comp = with->AddComponent<CountingObject>();
    auto* without = engine::GameObject::Create("Without");
    SceneObjectComponentCache<CountingObject> cache;
    CountingObject* out = nullptr;
    EXPECT_TRUE(cache.TryGetComponent(*with, out));
    EXPECT_EQ(out, comp);
    EXPECT_FALSE(cache.TryGetComponent(*without, out));
    // Adding the component does not update the cache, which goes on answering from the stored
    // miss.
    without->AddComponent<CountingObject>();
    EXPECT_FALSE(cache.TryGetComponent(*without, out));  // the miss is remembered until cleared
    cache.Clear();
    EXPECT_TRUE(cache.TryGetComponent(*without, out));
}
