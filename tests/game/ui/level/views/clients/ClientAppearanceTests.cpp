// Client looks on the real client character: seeded looks repeat, empty colour lists hide
// their slots, fades start from the alpha reached.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <tuple>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "ui/framework/characters/CharacterRig.h"
#include "ui/level/views/clients/ClientAppearance.h"

namespace {

using namespace Voredude::Gameplay::Clients::View;

// Compared member by member. A slot without a tint is an empty optional, which equals only another
// empty one, so a missing tint never passes for a colour.
struct Look {
    std::string skinOfBody;
    std::optional<engine::Color> body, arms;
    bool operator==(const Look&) const = default;
};

class ClientLooks : public ::testing::Test {
protected:
    // Builds a new character on each call and gives it its skeleton, but leaves Setup to the test,
    // which picks the data and the generator.
    ClientAppearance* Dress() {
        auto rig = Voredude::Gameplay::View::CharacterRig::Create("client", {"person"}, nullptr, "Client");
        EXPECT_NE(rig.Skeleton, nullptr);
        auto* appearance = rig.Root->AddComponent<ClientAppearance>();
        appearance->_skeleton = rig.Skeleton;
        return appearance;
    }
    static Look LookOf(ClientAppearance& a) {
        // With no attachment under this key the look gets an empty string instead of reading
        // through a null pointer.
        const auto* body = a._skeleton->GetSkeleton().GetSkin().GetAttachment("@walk");
        return {body ? *body : "", a.Tint("body"), a.Tint("arms")};
    }
    engine::Engine engine;
};

TEST_F(ClientLooks, IdenticalSeedsGiveIdenticalLooks) {
    const auto& set = AppearanceDataSet::Clients();
    ASSERT_EQ(set.Appearances().size(), 3u);
    for (unsigned seed : {1u, 7u, 12345u}) {
        SCOPED_TRACE(seed);
        Look looks[2];
        for (auto& look : looks) {
            // Each look needs its own generator: the same one serves GetAppearance and then Setup,
            // so sharing it between the two looks would carry its state from the first into the
            // second.
            Random random(seed);
            auto* appearance = Dress();
            const auto* data = set.GetAppearance(random);
            ASSERT_NE(data, nullptr);
            appearance->Setup(*data, random);
            look = LookOf(*appearance);
        }
        EXPECT_EQ(looks[0], looks[1]);
        // Two looks without any tint would also compare equal, so this shows that a colour was
        // really applied.
        EXPECT_TRUE(looks[0].body.has_value());
    }
    // Different seeds do not all give one look.
    std::set<std::tuple<float, float, float>> bodies;
    for (unsigned seed = 0; seed < 20; ++seed) {
        Random random(seed);
        auto* appearance = Dress();
        appearance->Setup(*set.GetAppearance(random), random);
        auto body = *appearance->Tint("body");
        bodies.insert({body.r, body.g, body.b});
    }
    EXPECT_GT(bodies.size(), 1u);
}

TEST_F(ClientLooks, EmptyColourListsAndBadVariationsFallBack) {
    auto set = AppearanceDataSet::FromJson(nlohmann::json::parse(R"({
      "parts": {"Figure": ["woman", "man"]},
      "slotCategories": {"Clothes": ["body", "no_such_slot"]},
      "appearances": [{"parts": [{"part": "Figure", "variation": 5}],
                       "colors": [{"category": "Clothes", "colors": []}]}]})"));
    ASSERT_EQ(set.Appearances().size(), 1u);
    // Figure has two variations, so the last index is 1 and the 5 in the JSON becomes 1.
    EXPECT_EQ(set.Appearances()[0].Parts[0].Variation, 1) << "an out-of-range variation is clamped on load";
    // A copy, so that the 9 set after loading bypasses the clamp while the loaded set stays intact
    // for the Setup below. Get then falls back to index 0, "woman", not to the last one.
    auto broken = set.Appearances()[0];
    broken.Parts[0].Variation = 9;
    EXPECT_EQ(broken.Parts[0].Get(), "woman") << "and the first is used when it is out of range later";

    auto* appearance = Dress();
    Random random(3);
    appearance->Setup(set.Appearances()[0], random);
    EXPECT_EQ(appearance->Tint("body"), (engine::Color{0, 0, 0, 0})) << "no colours: transparent black";
    // The category names a slot the character lacks; Setup passes over it and no tint is reported.
    EXPECT_FALSE(appearance->Tint("no_such_slot").has_value());
}

TEST_F(ClientLooks, FadesFollowFramesAndRestartFromTheAlphaReached) {
    auto* appearance = Dress();
    Random random(1);
    appearance->Setup(*AppearanceDataSet::Clients().GetAppearance(random), random);
    appearance->_fadeDuration = 0.5f;
    appearance->Hide();
    // 60 frames are one second, twice the fade time, so the fade has ended.
    engine.RunFrames(60);
    EXPECT_FLOAT_EQ(appearance->CurrentAlpha(), 0.f);
    appearance->Show();
    engine.RunFrames(15);  // a quarter of a second
    const float reached = appearance->CurrentAlpha();
    EXPECT_NEAR(reached, 0.5f, 0.05f);
    appearance->Hide();
    engine.RunFrames(15);
    // Half of the 0.5 s fade takes the alpha from about 0.5 to 0.25. Starting again from 1 would
    // give 0.5, and fading at a fixed speed would already have reached 0.
    EXPECT_NEAR(appearance->CurrentAlpha(), reached / 2, 0.05f)
        << "from the alpha reached, over the full time";
    appearance->_fadeDuration = 0;
    appearance->Show();
    // With a zero duration a single frame has to complete the fade.
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(appearance->CurrentAlpha(), 1.f);
}

}  // namespace
