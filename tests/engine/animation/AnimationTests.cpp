/*
 * Tests the animation engine from its data upwards: JSON is parsed into shared skeleton or
 * controller data, an AnimationState plays entries on numbered tracks over it, and Apply poses a
 * Skeleton from those tracks. Time moves only when a test calls Update or runs engine frames, so
 * the expectations follow from the step sizes and the durations in the JSON. The Animator tests
 * drive a state machine by parameters and triggers, and the view test checks what a posed skeleton
 * hands to its slot renderers. The last tests cover the emoji pictures that slots show and the
 * deferred textures beneath them.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/CharacterData.h"
#include "engine/animation/Skeleton.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/IRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

using namespace engine;
using namespace engine::animation;

namespace {

// The durations (idle 1 s, walk 0.5 s, wave 0.25 s) are what the time steps in the tests are
// measured against, so changing one shifts their results. Only "body" starts with an attachment.
// The two skins fill different slots, which lets a test combine them without one overriding the
// other, and "@walk" is a placeholder that the "cat" skin resolves to "rabbit".
const char* kSkeleton = R"({
  "name": "Figure",
  "slots": [
    {"name": "body", "attachment": "dog", "y": 0.5, "scale": 1, "color": "#FF8000"},
    {"name": "held", "attachment": ""},
    {"name": "fx", "attachment": ""}
  ],
  "skins": [
    {"name": "cat", "attachments": {"body": "cat", "@walk": "rabbit"}},
    {"name": "hat", "attachments": {"fx": "star"}}
  ],
  "animations": [
    {"name": "idle", "duration": 1, "motions": [{"slot": "body", "kind": "bob", "amount": 0.1}]},
    {"name": "walk", "duration": 0.5, "motions": [{"slot": "body", "kind": "attachment", "attachment": "@walk"},
                                                  {"slot": "body", "kind": "offset", "amount": 1}]},
    {"name": "wave", "duration": 0.25, "motions": [{"slot": "held", "kind": "attachment", "attachment": "hand"}]}
  ]
})";

// Parses the JSON anew on each call, so no two tests share a skeleton's data. Within a test the
// same pointer goes to both the state and the skeleton, which keeps their slots and animations in
// step.
std::shared_ptr<const SkeletonData> Figure() {
    return std::make_shared<SkeletonData>(SkeletonData::FromJson(kSkeleton));
}

TEST(SkeletonTracks, SetQueueEmptyAndTimeScale) {
    auto data = Figure();
    AnimationState state(data);
    Skeleton skeleton(data);

    // Set: the entry plays at once, scaled by its own time scale.
    TrackEntry* idle = state.SetAnimation(0, "idle", true);
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(state.GetCurrent(0), idle);
    // The scale multiplies the step: 0.25 s of update at scale 2 is 0.5 s of track time.
    idle->SetTimeScale(2);
    state.Update(0.25f);
    EXPECT_FLOAT_EQ(idle->TrackTime(), 0.5f);

    // Queue: a non-looping entry hands over to the queued one when it ends.
    state.SetDefaultMix(0);
    // With the default mix at 0, the change from wave to idle is a plain switch with no blend to
    // wait for.
    TrackEntry* wave = state.SetAnimation(1, "wave", false);
    state.AddAnimation(1, "idle", true, 0);
    int completions = 0;
    // Connected before the update that crosses wave's end, or the completion would pass unheard.
    wave->OnComplete.Connect([&](TrackEntry*) { ++completions; });
    // 0.2 s is still short of wave's 0.25 s, so the queued idle has to wait.
    state.Update(0.2f);
    EXPECT_EQ(state.GetCurrent(1)->AnimationName(), "wave");
    // The total is now 0.3 s, past the 0.25 s end: wave completes once and idle takes over in the
    // same update.
    state.Update(0.1f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(state.GetCurrent(1)->AnimationName(), "idle");

    // Empty with a mix: the track blends back and is then clear.
    TrackEntry* empty = state.SetEmptyAnimation(1, 0.2f);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->IsEmptyAnimation());
    EXPECT_EQ(state.GetCurrent(1)->AnimationName(), "<empty>");
    // Half of the 0.2 s mix has passed, so the empty entry still holds the track. The next step
    // brings the total to 0.25 s, beyond the mix, and the track reports no entry.
    state.Update(0.1f);
    EXPECT_NE(state.GetCurrent(1), nullptr);
    state.Update(0.15f);
    EXPECT_EQ(state.GetCurrent(1), nullptr);

    // An unknown animation is refused, and the track keeps what it plays.
    EXPECT_EQ(state.SetAnimation(0, "fly", true), nullptr);
    // Compares pointers, so the very entry started at the top of the test must still be there, not
    // another one playing the same animation.
    EXPECT_EQ(state.GetCurrent(0), idle);
}

// What a completion handler does to the tracks takes effect at once, and the update goes on
// safely: a track added far above (the list of tracks grows), every track cleared, the entry
// replaced or its own track cleared, all while the entry's completion is being announced.
TEST(SkeletonTracks, ACompletionHandlerMayChangeAnyTrackDuringTheUpdate) {
    auto data = Figure();
    // One reaction to run inside wave's completion, with the result expected once both updates are
    // over.
    struct Case {
        const char* name;
        std::function<void(AnimationState&)> react;
        std::vector<std::string> afterwards;  // what tracks 0, 1 and 12 play then ("" for none)
    };
    // Track 0 still reads "wave" in the first case: a non-looping entry with nothing queued behind
    // it stays current after its end. Idle on track 1 survives every reaction except the one that
    // clears all tracks.
    const std::vector<Case> cases{
        {"starts a track far above",
         [](AnimationState& s) { s.SetAnimation(12, "walk", true); },
         {"wave", "idle", "walk"}},
        {"clears every track", [](AnimationState& s) { s.ClearTracks(); }, {"", "", ""}},
        {"replaces itself", [](AnimationState& s) { s.SetAnimation(0, "walk", true); }, {"walk", "idle", ""}},
        {"clears its own track", [](AnimationState& s) { s.ClearTrack(0); }, {"", "idle", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnimationState state(data);
        state.SetDefaultMix(0);
        TrackEntry* wave = state.SetAnimation(0, "wave", false);
        state.SetAnimation(1, "idle", true);
        std::vector<std::string> heard;
        // The reaction hangs on the entry itself, while the listener below hangs on the whole
        // state. The state's listener must hear of wave even when the reaction has just cleared or
        // replaced it.
        wave->OnComplete.Connect([&](TrackEntry*) { c.react(state); });
        state.OnComplete.Connect([&](TrackEntry* entry) { heard.push_back(entry->AnimationName()); });
        // 0.3 s crosses wave's 0.25 s end and so triggers the reaction. The further 0.8 s checks
        // that the state can still be updated after its tracks were changed in mid-update.
        state.Update(0.3f);
        state.Update(0.8f);
        EXPECT_EQ(heard.front(), "wave");
        std::vector<std::string> playing;
        // The order matches the columns of the expected list. Track 12 exists only in the first
        // case, and asking for it in the others gives null, not an error.
        for (int track : {0, 1, 12}) {
            TrackEntry* current = state.GetCurrent(track);
            playing.push_back(current ? current->AnimationName() : "");
        }
        EXPECT_EQ(playing, c.afterwards);
    }
}

TEST(SkeletonTracks, AnimationsMoveSlotsAndSkinsCombine) {
    auto data = Figure();
    Skeleton skeleton(data);
    Skin combined("look");
    // "cat" brings the pictures for "body" and "@walk", "hat" the one for "fx", so the combined
    // skin must answer for both slots.
    combined.AddSkin(*data->FindSkin("cat"));
    combined.AddSkin(*data->FindSkin("hat"));
    skeleton.SetSkin(combined);
    AnimationState state(data);
    state.SetDefaultMix(0);
    // Nothing plays yet, so this shows the setup pose seen through the skin: "dog" from the slot
    // data becomes "cat", and the empty "fx" slot gets "star".
    state.Apply(skeleton);
    EXPECT_EQ(skeleton.FindSlot("body")->attachment, "cat");
    EXPECT_EQ(skeleton.FindSlot("fx")->attachment, "star");

    // The walk shows the skin's walking picture and holds the body one unit to the right.
    state.SetAnimation(0, "walk", true);
    state.Update(0.1f);
    state.Apply(skeleton);
    // The motion asks for "@walk", which the skin turns into "rabbit"; the placeholder name itself
    // never reaches the slot.
    EXPECT_EQ(skeleton.FindSlot("body")->attachment, "rabbit");
    EXPECT_FLOAT_EQ(skeleton.FindSlot("body")->position.x, 1);

    // A code-set attachment and slot colour survive every pose.
    skeleton.SetAttachment("held", "dog");
    skeleton.SetSlotColor("body", {0.5f, 1, 1, 1});
    // No time passes before this call, so it rebuilds the same walk pose. The values set by code
    // must come through that rebuild.
    state.Apply(skeleton);
    EXPECT_EQ(skeleton.FindSlot("held")->attachment, "dog");
    // Colours multiply per channel: red is 1 × 0.5 = 0.5, and green is 0x80 / 255 × 1, about
    // 0.502, hence the wider tolerance on the next line.
    EXPECT_NEAR(skeleton.FindSlot("body")->color.r, 0.5f, 1e-3);
    EXPECT_NEAR(skeleton.FindSlot("body")->color.g, 0.5f, 0.01);  // #FF8000 times the tint
}

TEST(CharacterDataFiles, BadContentIsRefusedNamingWhatIsWrong) {
    // Pairs a faulty document with a fragment that the error message must contain, so a refusal
    // for some other reason doesn't pass.
    struct Case {
        const char* json;
        const char* names;
    };
    // Slot names are cross-checked from two sides, the motions of an animation and the attachments
    // of a skin, so "unknown slot 'b'" is expected twice.
    const Case cases[] = {
        {R"({"name": "A", "slots": [{"name": "a"}, {"name": "a"}]})", "listed twice"},
        {R"({"name": "A", "slots": [{"name": "a", "color": "red"}]})", "bad colour"},
        {R"({"name": "A", "slots": [], "animations": [{"name": "x", "duration": 0}]})", "duration"},
        {R"({"name": "A", "slots": [], "animations": [{"name": "x", "motions": [{"slot": "b", "kind": "bob"}]}]})",
         "unknown slot 'b'"},
        {R"({"name": "A", "slots": [{"name": "a"}], "animations": [{"name": "x", "motions": [{"slot": "a", "kind": "fly"}]}]})",
         "unknown motion kind 'fly'"},
        {R"({"name": "A", "slots": [], "skins": [{"name": "s", "attachments": {"b": "dog"}}]})",
         "unknown slot 'b'"},
    };
    for (auto& c : cases) {
        try {
            SkeletonData::FromJson(c.json);
            // Reached only when the parse did not throw. It records the failure without leaving
            // the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.names), std::string::npos) << e.what();
        }
    }
    // The transition leads to "T", but only state "S" is declared.
    EXPECT_THROW(AnimatorControllerData::FromJson(R"({"name": "A", "states": [{"name": "S"}],
        "anyStateTransitions": [{"to": "T"}]})"),
                 std::runtime_error);
    // Load answers with null where FromJson throws, both for a name that climbs out of the folder
    // and for a kind that doesn't exist.
    EXPECT_EQ(CharacterData::Load("../secrets"), nullptr);
    EXPECT_EQ(CharacterData::Load("no-such-kind"), nullptr);
}

TEST(CharacterDataFiles, EveryShippedKindLoadsWithItsAnimations) {
    for (const char* kind : {"worker", "client", "pet"}) {
        auto data = CharacterData::Load(kind);
        ASSERT_NE(data, nullptr) << kind;
        // The five animation names that each of the three kinds must define.
        for (const char* name : {"idle", "walk", "run", "upset", "confused"})
            EXPECT_NE(data->skeleton->FindAnimation(name), nullptr) << kind << " " << name;
        // Attachments starting with "shape:" are drawn as plain shapes and have no emoji behind
        // them, so the lookup skips them. The rfind call with position 0 is a starts-with test.
        for (auto& slot : data->skeleton->slots)
            if (!slot.attachment.empty() && slot.attachment.rfind("shape:", 0) != 0) {
                EXPECT_TRUE(EmojiSprites::Has(slot.attachment)) << kind << " " << slot.attachment;
            }
        for (auto& animation : data->skeleton->animations)
            for (auto& m : animation.motions)
                if (m.kind == MotionKind::Attachment && !m.attachment.empty() && m.attachment[0] != '@') {
                    EXPECT_TRUE(EmojiSprites::Has(m.attachment)) << kind << " " << m.attachment;
                }
    }
}

// Writes each state entry and exit to a journal that outlives the animator, which lets the test
// check the order of calls across states.
class Recorder : public StateMachineBehaviour {
public:
    // Not owned, and dereferenced without a check, so it has to be set before the first state is
    // entered. The factory in the test does so.
    std::vector<std::string>* journal = nullptr;
    std::string tag;
    void OnStateEnter(Animator&) override { journal->push_back(tag + ".enter"); }
    void OnStateExit(Animator&) override { journal->push_back(tag + ".exit"); }
};

TEST(AnimatorStates, TriggerAndIntegerTakeTheAnimatorToTheStateAndBehavioursHearIt) {
    // Static because the registered factory uses it without a capture and isn't unregistered when
    // the test ends. Clearing it first keeps a repeated run in the same process from seeing old
    // entries.
    static std::vector<std::string> journal;
    journal.clear();
    BehaviourRegistry::Register("Recorder", [](const std::string& settings) {
        auto r = std::make_unique<Recorder>();
        r->journal = &journal;
        // Looks for the quoted letter in the settings text, so a "B" inside some other word can't
        // match.
        r->tag = settings.find("\"B\"") != std::string::npos ? "B" : "A";
        return r;
    });
    auto controller = std::make_shared<AnimatorControllerData>(AnimatorControllerData::FromJson(R"({
      "name": "Test", "intParameters": ["State"], "triggers": ["ChangeState"],
      "states": [{"name": "A", "behaviours": [{"type": "Recorder", "tag": "A"}]},
                 {"name": "B", "behaviours": [{"type": "Recorder", "tag": "B"}, {"type": "Nope"}]}],
      "anyStateTransitions": [
        {"to": "A", "trigger": "ChangeState", "conditions": [{"parameter": "State", "equals": 0}]},
        {"to": "B", "trigger": "ChangeState", "conditions": [{"parameter": "State", "equals": 1}]}]})"));
    Engine engine;
    auto* animator = GameObject::Create("Figure")->AddComponent<Animator>();
    animator->SetController(controller);
    // The first state is entered by SetController itself, before any frame has run; that is where
    // "A.enter" in the journal comes from.
    EXPECT_EQ(animator->CurrentStateName(), "A");
    EXPECT_EQ(animator->BehavioursOf("B").size(), 1u);  // the unknown behaviour is left out

    animator->SetInteger("State", 1);
    engine.RunFrames(1);
    EXPECT_EQ(animator->CurrentStateName(), "A");  // no trigger, no move
    animator->SetTrigger("ChangeState");
    engine.RunFrames(1);
    EXPECT_EQ(animator->CurrentStateName(), "B");
    // Taking the transition uses the trigger up. Otherwise it would fire again on the following
    // frame.
    EXPECT_FALSE(animator->IsTriggerSet("ChangeState"));
    animator->SetTrigger("ChangeState");  // the same index again re-enters the state
    engine.RunFrames(1);
    // "State" is still 1, so the second trigger leaves B and enters it again: two entries, with
    // "B.exit" between them in the journal.
    EXPECT_EQ(animator->EnterCount("B"), 2);
    EXPECT_EQ(journal, (std::vector<std::string>{"A.enter", "A.exit", "B.enter", "B.exit", "B.enter"}));
}

TEST(SkeletonView, SlotsAreDrawnAsEmojiOrShapesAndHiddenWithoutAttachment) {
    Engine engine;
    auto* figure = GameObject::Create("Figure")->AddComponent<SkeletonAnimation>();
    figure->Initialize(Figure());
    // One frame carries the pose over to the slot renderers, and the same is needed after each
    // change below.
    engine.RunFrames(1);
    SpriteRenderer* body = figure->SlotRenderer("body");
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->GetGameObject().ActiveSelf());
    ASSERT_NE(body->GetSprite(), nullptr);
    // "held" has no attachment in the setup pose, so its object is switched off, not drawn with an
    // empty sprite.
    EXPECT_FALSE(figure->SlotRenderer("held")->GetGameObject().ActiveSelf());
    figure->GetSkeleton().SetAttachment("held", "shape:circle");
    engine.RunFrames(1);
    EXPECT_TRUE(figure->SlotRenderer("held")->GetGameObject().ActiveSelf());
    // A shape attachment leaves the sprite null and sets the renderer's shape instead.
    EXPECT_EQ(figure->SlotRenderer("held")->GetSprite(), nullptr);
    EXPECT_EQ(figure->SlotRenderer("held")->Shape(), SpriteShape::Circle);
    figure->SetFlipX(true);
    figure->GetAnimationState().SetAnimation(0, "walk", true);
    engine.RunFrames(1);
    // The walk offsets the body by 1 to the right, and the flip mirrors it to -1.
    EXPECT_FLOAT_EQ(body->GetGameObject().LocalPosition().x, -1);
}

TEST(EmojiPictures, EveryNameRendersOnceInColourWhenTheFontIsThere) {
    EmojiSprites::RegisterAll();
    EXPECT_EQ(EmojiSprites::Get("no-such-picture"), nullptr);
    auto dog = EmojiSprites::Get("dog");
    ASSERT_NE(dog, nullptr);
    EXPECT_EQ(EmojiSprites::Get("dog"), dog);  // made once, then kept
    // The default sprite asset and EmojiSprites hand out the same object, so a picture named in
    // text and one shown by a slot share a texture.
    EXPECT_EQ(SpriteAsset::Default()->Find("coins"), EmojiSprites::Get("coins"));
    // The checks above hold without the font, since sprites exist before their pixels do. Those
    // below look at rendered glyphs and can't.
    if (!EmojiSprites::FontAvailable()) GTEST_SKIP() << "the colour emoji font is not installed";
    int coloured = 0;
    auto texture = dog->GetTexture();
    // Sampling every fourth pixel both ways is enough to tell colour from grey, at a sixteenth of
    // the reads.
    for (int y = 0; y < texture->Height(); y += 4)
        for (int x = 0; x < texture->Width(); x += 4) {
            Color c = texture->GetPixel(x, y);
            // Counts pixels that are mostly opaque and clearly tinted: grey (0.5, 0.5, 0.5) has a
            // channel spread of 0, while brown (0.6, 0.4, 0.2) has 0.4.
            if (c.a > 0.5f && std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 0.2f) ++coloured;
        }
    EXPECT_GT(coloured, 50);
    // Every glyph renders, at the size its sprite declared before any rendering.
    LogCapture log;
    for (auto& name : EmojiSprites::Names()) {
        auto sprite = EmojiSprites::Get(name);
        EXPECT_EQ(sprite->Name(), name);
        // Asking for the surface is what makes the pixels, so this loop renders the glyphs and any
        // complaint lands in the log capture.
        ASSERT_NE(sprite->GetTexture()->Surface(), nullptr) << name;
    }
    // The streamed message is evaluated only when the check fails, and then the log holds at least
    // one entry, so front() is valid.
    EXPECT_FALSE(log.Contains("[EmojiSprites]")) << log.Entries().front().message;
}

// A deferred texture has its size at once, for layout, and makes its pixels only when they are
// first needed: drawing through the null renderer needs none, an offscreen draw does.
TEST(EmojiPictures, PixelsAreMadeOnlyWhenFirstNeeded) {
    int made = 0;
    // The maker runs later, inside the draw, and counts its runs through the reference to the
    // local above.
    auto texture = Texture::Deferred(40, 20, [&made] {
        ++made;
        // Another size than declared: fitted into the texture.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 10, 5, 32, SDL_PIXELFORMAT_ARGB8888);
        // Solid red over the whole small surface, so any pixel of the fitted texture should be
        // red, its far corner included.
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
        return s;
    });
    EXPECT_EQ(texture->Width(), 40);
    EXPECT_EQ(texture->Height(), 20);
    EXPECT_FALSE(texture->HasPixels());
    NullRenderer nothing;
    nothing.DrawTexture(*texture, {0, 0, 40, 20}, {0, 0, 100, 100});
    EXPECT_EQ(made, 0);
    OffscreenRenderer offscreen(200, 200);
    offscreen.BeginFrame(Color::White());
    offscreen.DrawTexture(*texture, {0, 0, 40, 20}, {0, 0, 100, 100});
    offscreen.EndFrame();
    EXPECT_EQ(made, 1);
    // The 10 × 5 surface was scaled by 4 both ways to the declared 40 × 20. The red corner pixel
    // on the next line shows that it was stretched and not just copied into one corner.
    EXPECT_EQ(texture->Surface()->w, 40);
    EXPECT_NEAR(texture->GetPixel(39, 19).r, 1.0f, 1e-3f);
    // Neither Surface() nor GetPixel() ran the maker again.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(texture->Version(), 1u);  // made, not changed: nothing to upload twice
    // A maker that fails leaves a clear texture of the declared size.
    auto failed = Texture::Deferred(8, 8, [] { return static_cast<SDL_Surface*>(nullptr); });
    EXPECT_EQ(failed->GetPixel(3, 3).a, 0.0f);
    // The glyphs declare their cell before any of them is drawn.
    auto sprite = EmojiSprites::Get("hamster");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->PixelSize(), Vector2(EmojiSprites::kGlyphWidth, EmojiSprites::kGlyphHeight));
    EXPECT_EQ(sprite->GetTexture()->Width(), EmojiSprites::kGlyphWidth);
}

}  // namespace
