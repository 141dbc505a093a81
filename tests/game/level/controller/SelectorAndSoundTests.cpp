// The selector's pick through a real camera and real colliders, its tap feedback, the sound
// hooks and the pause manager's effects switch, heard by a recording audio service.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/CoreEvents.h"
#include "core/GameServices.h"
#include "core/KVEventManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "level/controller/PauseManager.h"
#include "level/controller/SelectionFeedback.h"
#include "level/controller/Selector.h"
#include "level/controller/SoundEffects.h"
#include "ui/framework/audio/IPetShopAudioService.h"

using ServiceLocator::GameServices;
using Voredude::Gameplay::Selector;

namespace {

// The tests pass a list of this interface to the selector, so a hit is matched by interface rather
// than by concrete component class.
class ITapTarget {
public:
    virtual ~ITapTarget() = default;
};
// Behaviour makes it attachable to an object, the interface makes it findable. The two bases sit
// at different addresses, so comparisons with picked entries rely on the implicit conversion to
// ITapTarget*.
class TapTarget : public engine::Behaviour, public ITapTarget {};

struct SelectorScene : ::testing::Test {
    SelectorScene() {
        auto* eye = engine::GameObject::Create("Camera", engine.Scenes().ActiveScene());
        // Ten units in front of the plane z = 0, so a target's distance from the camera is 10 + z.
        // The expected pick orders follow from that.
        eye->SetPosition({0, 0, -10});
        camera = eye->AddComponent<engine::Camera>();
        selector =
            engine::GameObject::Create("Selector", engine.Scenes().ActiveScene())->AddComponent<Selector>();
        engine.RunFrame();
    }
    // The flag is static and outlives the fixture. Left on by the feedback test, it would make
    // later tests spawn markers.
    ~SelectorScene() override { Selector::EnableFeedback = false; }

    // A target with a box collider at the world position.
    engine::GameObject* Target(const std::string& name, engine::Vector3 position, bool component = true,
                               int layer = 0) {
        auto* object = engine::GameObject::Create(name, engine.Scenes().ActiveScene());
        object->SetPosition(position);
        // The layer goes on the collider, which is what the selection mask is compared with. With
        // component set to false the object can still be hit but carries nothing to select.
        object->AddComponent<engine::BoxCollider2D>()->SetLayer(layer);
        if (component) object->AddComponent<TapTarget>();
        return object;
    }
    // Turns a world point into the tap that would hit it. It needs the live camera, so a test that
    // destroys the camera has to call this first.
    engine::Vector2 ScreenOf(engine::Vector3 world) {
        auto screen = camera->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }

    // Declared first, so it is ready when the constructor body builds the scene and is destroyed
    // last. The camera and selector pointers below are borrowed from that scene.
    engine::Engine engine;
    engine::Camera* camera = nullptr;
    Selector* selector = nullptr;
};

}  // namespace

TEST_F(SelectorScene, PicksInHitOrderTakingTheCarrierOfAPartAndAtMostSixteen) {
    auto* front = Target("Front", {0, 0, 0});
    auto* back = Target("Back", {0, 0, 1});
    auto* body = Target("Body", {3, 0, 0});
    auto* part = Target("Part", {3, 0, 0}, false);
    part->SetParent(body);
    // Moved after parenting, two units above Body, so a tap here meets the part's own box. The
    // part has no TapTarget, and the pick has to climb to the parent to find one.
    part->SetPosition({3, 2, 0});
    // The nearest of the three on this line, at distance 9, and it does carry a TapTarget. Without
    // the mask it would come first in the list; layer 5 is outside LayerBit(0).
    Target("Masked", {0, 0, -1}, true, 5);
    selector->SetSelectionLayerMask(engine::LayerBit(0));
    engine.RunFrame();

    std::vector<ITapTarget*> picked;
    EXPECT_TRUE(selector->TrySelectObject(picked, ScreenOf({0, 0, 0})));
    // Front is 10 units from the camera and Back 11, so nearest first means Front, then Back. A
    // size of 2 also shows that the masked target was left out.
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_EQ(picked[0], front->GetComponent<TapTarget>());
    EXPECT_EQ(picked[1], back->GetComponent<TapTarget>());

    std::vector<ITapTarget*> carried;
    EXPECT_TRUE(selector->TrySelectObject(carried, ScreenOf({3, 2, 0})));
    EXPECT_EQ(carried, (std::vector<ITapTarget*>{body->GetComponent<TapTarget>()}));

    // A miss adds nothing, but a list that already held something still answers true.
    std::vector<ITapTarget*> none;
    EXPECT_FALSE(selector->TrySelectObject(none, ScreenOf({-6, 0, 0})));
    EXPECT_TRUE(selector->TrySelectObject(picked, ScreenOf({-6, 0, 0})));

    // Twenty targets at depths 0 to 1.9 lie behind one screen point, four more than the sixteen a
    // pick may return. The spot was empty for the misses above, so the pile is built only now.
    for (int i = 0; i < 20; ++i) Target("Pile" + std::to_string(i), {-6, 0, static_cast<float>(i) * 0.1f});
    engine.RunFrame();
    // A fresh list, because picks are appended: entries left from an earlier call would be counted
    // against kMaxHits.
    std::vector<ITapTarget*> pile;
    EXPECT_TRUE(selector->TrySelectObject(pile, ScreenOf({-6, 0, 0})));
    EXPECT_EQ(pile.size(), Selector::kMaxHits);
}

TEST_F(SelectorScene, WithoutACameraNothingIsSelected) {
    Target("Front", {0, 0, 0});
    // Taken while the camera still exists; the same point would have hit Front.
    auto point = ScreenOf({0, 0, 0});
    engine::GameObject::Destroy(&camera->GetGameObject());
    // Destruction is completed by a frame, so the selector is asked only once the camera is really
    // gone.
    engine.RunFrame();
    engine::LogCapture log;
    std::vector<ITapTarget*> picked;
    EXPECT_FALSE(selector->TrySelectObject(picked, point));
    EXPECT_TRUE(picked.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No cameras found in scene!"));
}

TEST_F(SelectorScene, TapFeedbackMarksHitsAndMissesAndFadesAway) {
    Target("Front", {0, 0, 0});
    Voredude::Gameplay::SelectionFeedback::Settings feedback;
    feedback.Lifetime = 1;
    selector->SetFeedback(feedback);
    engine.RunFrame();
    std::vector<ITapTarget*> picked;
    selector->TrySelectObject(picked, ScreenOf({0, 0, 0}));
    // This tap did hit Front, so the missing marker is due to the static switch being off and not
    // to a miss.
    EXPECT_EQ(engine.Scenes().ActiveScene().Find("SelectionFeedback"), nullptr) << "off by default";

    Selector::EnableFeedback = true;
    std::vector<ITapTarget*> again;
    selector->TrySelectObject(again, ScreenOf({0, 0, 0}));
    std::vector<ITapTarget*> miss;
    selector->TrySelectObject(miss, ScreenOf({-6, 0, 0}));
    std::vector<Voredude::Gameplay::SelectionFeedback*> markers;
    // Markers are root objects of the scene, listed in the order they were created. That makes
    // index 0 the hit and index 1 the miss in the checks below.
    for (auto* root : engine.Scenes().ActiveScene().GetRootGameObjects()) {
        if (auto* marker = root->GetComponent<Voredude::Gameplay::SelectionFeedback>())
            markers.push_back(marker);
    }
    ASSERT_EQ(markers.size(), 2u);
    auto* hitRenderer = markers[0]->GetGameObject().GetComponent<engine::SpriteRenderer>();
    auto* missRenderer = markers[1]->GetGameObject().GetComponent<engine::SpriteRenderer>();
    // One channel is compared per marker, green for the hit and red for the miss. The remaining
    // channels, alpha included, are left unchecked.
    EXPECT_EQ(hitRenderer->GetColor().g, feedback.HitColor.g);
    EXPECT_EQ(missRenderer->GetColor().r, feedback.MissColor.r);
    // The camera stands at z = -10 and the marker 0.1 further along the view, at -9.9.
    EXPECT_NEAR(markers[0]->GetGameObject().Position().z, -10 + 0.1f, 1e-4) << "in front of the ray's origin";

    // The marker removes itself when its lifetime ends. A Ref turns false at that point, where a
    // raw pointer would dangle.
    engine::Ref<engine::GameObject> marker(&markers[0]->GetGameObject());
    // Thirty frames at sixty a second are half of the one-second lifetime, so the scale has shrunk
    // to about 0.5. Forty more make 70 frames, or 1.17 seconds, which is past the end.
    engine.RunFrames(30);
    EXPECT_NEAR(marker->LocalScale().x, 0.5f, 0.05f);
    engine.RunFrames(40);
    EXPECT_FALSE(marker);
}

namespace {

// Hears what the level asks of the audio service.
class RecordingAudio : public Voredude::Audio::IPetShopAudioService {
public:
    // One shared log for plays, pauses and unpauses, so their relative order can be checked too.
    // Requests to the other methods leave no entry.
    std::vector<std::string> calls;

    const std::map<std::string, ZizivodiVuruv::SoundGroup*>& SoundGroups() const override { return groups_; }
    engine::Signal<ZizivodiVuruv::SoundGroupProperties&>& OnSoundGroupPropertyChange() override {
        return change_;
    }
    engine::Task<ZizivodiVuruv::SoundPlayer*> PlayAudio(std::string name,
                                                        ZizivodiVuruv::SoundPlayerProperties p,
                                                        std::string group) override {
        // Flags appear only when set, so an expected line without " loop" also asserts that the
        // sound does not loop. std::to_string prints six decimals, hence "1.000000" for a pitch of
        // 1. The entry is written when the coroutine body runs, and the test reads it without
        // running a frame.
        calls.push_back("Play " + name + " in " + group + (p.Loop ? " loop" : "") +
                        (p.Additively ? " additive" : "") + " pitch " + std::to_string(p.PitchRange.x) + "-" +
                        std::to_string(p.PitchRange.y));
        // There is no real player to hand out, so whoever awaits the task receives null.
        co_return nullptr;
    }
    engine::Task<ZizivodiVuruv::SoundPlayer*> PlayAudio(std::vector<std::string>,
                                                        std::vector<ZizivodiVuruv::SoundPlayerProperties>,
                                                        std::string) override {
        co_return nullptr;
    }
    engine::Task<ZizivodiVuruv::SoundPlayer*> AudioFadeIn(std::string, ZizivodiVuruv::SoundPlayerProperties,
                                                          std::string, float) override {
        co_return nullptr;
    }
    engine::Task<ZizivodiVuruv::SoundPlayer*> AudioFadeOut(std::string, ZizivodiVuruv::SoundPlayerProperties,
                                                           std::string, float, bool) override {
        co_return nullptr;
    }
    engine::Task<ZizivodiVuruv::SoundPlayer*> AudioTransition(
        std::string, std::vector<std::string>, std::vector<ZizivodiVuruv::SoundPlayerProperties>, float,
        float, bool, bool) override {
        co_return nullptr;
    }
    void MuteGroup(const std::string&, bool) override {}
    void UpdateSoundGroupVolume(const std::string&, float) override {}
    void EnableSoundGroup(const std::string&, bool) override {}
    void PauseAllSounds(const std::string& group) override { calls.push_back("Pause " + group); }
    void UnPauseAllSounds(const std::string& group) override { calls.push_back("UnPause " + group); }
    void ReleaseClipFromMemory(const ZizivodiVuruv::Configs::AudioClipPtr&) override {}
    void StopAllSounds(const std::string&) override {}
    void StopSound(const std::string&, const std::string&) override {}
    // Must return a reference and has no object to refer to, so an unexpected call throws and
    // fails the test.
    ZizivodiVuruv::SoundGroupProperties& GetSoundGroupProperties(const std::string&) override {
        throw std::logic_error("not used by the level");
    }
    void TransitionAudioSnapshot(const std::string&, float) override {}
    void TransitionBackSnapshot(float) override {}
    engine::Signal<const std::string&, float>& OnSoundGroupVolumeChanged() override { return volume_; }
    bool EffectsEnabled() const override { return true; }
    std::string CurrentSnapshot() const override { return "Default"; }

private:
    // Stays empty; it is a member so that the reference returned by SoundGroups() remains valid.
    std::map<std::string, ZizivodiVuruv::SoundGroup*> groups_;
    engine::Signal<ZizivodiVuruv::SoundGroupProperties&> change_;
    engine::Signal<const std::string&, float> volume_;
};

// Keeps every value it is given, in order, so a repeated or missing call shows up as well as a
// wrong one.
struct Music : Voredude::Gameplay::IMusicHandler {
    std::vector<bool> paused;
    void SetMusicPaused(bool value) override { paused.push_back(value); }
};

}  // namespace

TEST(LevelSounds, TheHooksPlayTheirSoundsInTheUIGroupAndThePauseSwitchesTheEffects) {
    engine::Engine engine;
    RecordingAudio audio;
    Voredude::KVEventManager bus;
    GameServices::RegisterService<Voredude::IEventManager>(&bus);

    auto* object = engine::GameObject::Create("Player", engine.Scenes().ActiveScene());
    auto* player = object->AddComponent<Voredude::Gameplay::PlayerSoundEffects>();
    auto* client = object->AddComponent<Voredude::Gameplay::ClientSoundEffects>();
    player->PlayEarnCoinsSound();  // no audio service yet: silent
    GameServices::RegisterService<Voredude::Audio::IPetShopAudioService>(&audio);
    // The component was created, and had already been called once, before the service was
    // registered. Being heard now shows that the earlier absence was not remembered.
    player->PlayEarnCoinsSound();
    client->PlayPaymentSound();
    EXPECT_EQ(audio.calls,
              (std::vector<std::string>{"Play coin in UI additive pitch 1.000000-1.000000",
                                        "Play task_returnedPet in UI additive pitch 1.000000-1.000000"}));

    // Drops the two plays so that the comparison further down holds pause traffic alone.
    audio.calls.clear();
    Music music;
    {
        // The block keeps the manager alive past Dispose(), so the last event tests disposal and
        // not destruction. The music handler is declared outside and outlives it.
        Voredude::Gameplay::PauseManager pause;
        pause.Setup(&music);
        bus.DispatchEvent<Voredude::Events::PauseEvent>();
        EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
        bus.DispatchEvent<Voredude::Events::UnPauseEvent>();
        bus.DispatchEvent<Voredude::Events::TutorialPauseEvent>();
        EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
        bus.DispatchEvent<Voredude::Events::TutorialUnPauseEvent>();
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
        pause.Dispose();
        // If this were still heard, time would stop again, and both the audio and the music log
        // would gain an entry. The three checks after the block cover exactly that.
        bus.DispatchEvent<Voredude::Events::PauseEvent>();
    }
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "a disposed pause manager hears nothing";
    // Two pairs, the first from the ordinary pause and the second from the tutorial one. The music
    // log has a single pair, because only the ordinary pause reaches it.
    EXPECT_EQ(audio.calls, (std::vector<std::string>{"Pause Effects", "UnPause Effects", "Pause Effects",
                                                     "UnPause Effects"}));
    EXPECT_EQ(music.paused, (std::vector<bool>{true, false})) << "a tutorial pause leaves the music playing";

    // The locator holds pointers to locals of this test, so both are withdrawn before they go out
    // of scope.
    GameServices::DeregisterService<Voredude::Audio::IPetShopAudioService>();
    GameServices::DeregisterService<Voredude::IEventManager>();
}
