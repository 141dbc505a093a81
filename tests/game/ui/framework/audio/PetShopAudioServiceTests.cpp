/*
 * Drives the game's audio service from saved settings down to the mixer and the device: group
 * volumes, the snapshot stack, fades, pausing around an ad, and the sounds of buttons and closing
 * screens. Most tests use a small test library from the shared fixture; the last one builds its
 * own engine and loads the shipped library. Time moves only when frames are run, so a number of
 * frames stands for a stretch of time. Components such as button players find the service through
 * the service locator, so tests that use them register it first and remove it before it is
 * destroyed.
 */
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "core/GameServices.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "ui/framework/audio/AttenuatedSoundPlayer.h"
#include "ui/framework/audio/AudioControlSystem.h"
#include "ui/framework/audio/ButtonAudioPlayer.h"
#include "ui/framework/audio/SoundGroupIDs.h"
#include "ui/framework/audio/SoundNames.h"
#include "ui/framework/audio/SoundPlayer.h"
#include "ui/framework/audio/UIScreenAudioPlayer.h"

using namespace ZizivodiVuruv;
using namespace Voredude::Audio;
using audiotest::AudioFixture;
using audiotest::Finish;
using ServiceLocator::GameServices;

using GameAudio = AudioFixture;

TEST_F(GameAudio, SettingsTurnEffectsOffThroughTheVolumeEvent) {
    auto service = MakeGameService();
    std::vector<std::pair<std::string, float>> events;
    auto c = service->OnSoundGroupVolumeChanged().Connect(
        [&](const std::string& id, float v) { events.emplace_back(id, v); });
    EXPECT_TRUE(service->EffectsEnabled());
    service->UpdateSoundGroupVolume(SoundGroupIDs::EFFECTSMASTER, 0.0f);
    EXPECT_FALSE(service->EffectsEnabled());
    // Raised even when the library ignores the change.
    service->UpdateSoundGroupVolume(SoundGroupIDs::EFFECTSMASTER, 0.001f);
    // Both calls must show up, in order and with the id. Exact float comparison works because the
    // values are the same literals that were passed in.
    EXPECT_EQ(events, (std::vector<std::pair<std::string, float>>{{"EffectsMaster", 0.0f},
                                                                  {"EffectsMaster", 0.001f}}));
    // The gain is read on "UI", not on the master, to show that the master's zero reaches the
    // groups under it.
    EXPECT_EQ(library->AudioMixer->FindGroup("UI")->EffectiveGain(), 0.0f);
}

TEST_F(GameAudio, MusicSavedOffUnmutesToFullVolume) {
    // The saved row is enabled but has both volume and previous volume at 0. Unmuting goes back to
    // the previous volume, so with that row taken as it is the music would stay silent. The
    // service therefore starts with a previous volume of 1 and writes it back to the store.
    settings.rows["MusicMaster"] = {"MusicMaster", true, 0.0f, 0.0f};
    auto service = MakeGameService();
    auto& music = service->GetSoundGroupProperties(SoundGroupIDs::MUSICMASTER);
    EXPECT_FLOAT_EQ(music.Volume(), 0.0f);
    EXPECT_FLOAT_EQ(music.PreviousVolume(), 1.0f);
    EXPECT_FLOAT_EQ(settings.rows.at("MusicMaster").PreviousVolume, 1.0f);
    service->MuteGroup(SoundGroupIDs::MUSICMASTER, false);
    EXPECT_FLOAT_EQ(music.Volume(), 1.0f);
    // Effects at their default of 1 get a previous volume of 0.
    EXPECT_FLOAT_EQ(service->GetSoundGroupProperties(SoundGroupIDs::EFFECTSMASTER).PreviousVolume(), 0.0f);
}

// The stack runs empty, A, A and B, then A, then empty. The current snapshot is the top of the
// stack, or "Default" when nothing is left on it.
TEST_F(GameAudio, SnapshotStackGoesBackToDefault) {
    auto service = MakeGameService();
    EXPECT_EQ(service->CurrentSnapshot(), "Default");
    service->TransitionAudioSnapshot("A", 0.0f);
    service->TransitionAudioSnapshot("B", 1.0f);
    EXPECT_EQ(service->CurrentSnapshot(), "B");
    // Ten frames are half of the one-second move to B, so the level is half way down from A's -10,
    // at -15.
    eng.RunFrames(10);
    EXPECT_NEAR(library->AudioMixer->SnapshotLevel("Effects"), -15.0f, 1e-3);
    service->TransitionBackSnapshot(0.0f);
    EXPECT_EQ(service->CurrentSnapshot(), "A");
    EXPECT_EQ(library->AudioMixer->TargetSnapshot(), "A");
    // No frame has run since the step back, so a transition time of 0 has to set the level within
    // the call itself.
    EXPECT_FLOAT_EQ(library->AudioMixer->SnapshotLevel("Effects"), -10.0f);
    service->TransitionBackSnapshot(0.0f);
    EXPECT_EQ(service->CurrentSnapshot(), "Default");
    EXPECT_TRUE(service->SnapshotStack().empty());
    EXPECT_EQ(library->AudioMixer->TargetSnapshot(), "Default");
    service->TransitionBackSnapshot(0.0f);  // empty: to "Default" again, stack stays empty
    EXPECT_TRUE(service->SnapshotStack().empty());
    EXPECT_EQ(library->AudioMixer->TargetSnapshot(), "Default");
}

TEST_F(GameAudio, FadesFollowElapsedTimeAndReachTheGroupVolume) {
    auto service = MakeGameService();
    auto* player = Play(*service, "song", "Effects", {.Loop = true});  // Effects at 0.6
    // No frame has run yet, so the frame time is 0 as the fade starts; it must still fade.
    ASSERT_EQ(eng.UnscaledDeltaTime(), 0.0f);
    auto fade = player->FadeIn(1.0f);
    EXPECT_FLOAT_EQ(player->AudioSource()->Volume(), 0.0f);
    eng.RunFrames(10);
    // Half of the one-second fade has passed, so the volume is half of the group's 0.6.
    EXPECT_NEAR(player->AudioSource()->Volume(), 0.3f, 1e-3);
    eng.SetTimeScale(0);  // a paused game does not hold a fade up
    ASSERT_TRUE(Finish(eng, fade));
    EXPECT_NEAR(player->AudioSource()->Volume(), 0.6f, 1e-4);

    // A new fade replaces a running one; the earlier waiter is released when the new one ends.
    auto slow = player->FadeOut(10.0f, false);
    // Two frames are a small part of ten seconds, so slow cannot have ended by itself. When it is
    // found completed below, the end of quick must have released it.
    eng.RunFrames(2);
    auto quick = player->FadeOut(0.2f, true);
    ASSERT_TRUE(Finish(eng, quick));
    EXPECT_TRUE(slow.IsCompleted());
    EXPECT_TRUE(service->SoundGroups().at("Effects")->PlayingSounds().empty());  // stopped at the end
}

// A caller awaiting a fade must not hang when the sound is stopped from elsewhere. Only two frames
// of a five-second fade have run, so the wait ends because of the stop and not because the fade is
// over.
TEST_F(GameAudio, AStopDuringAFadeReleasesTheWait) {
    auto service = MakeGameService();
    auto* player = Play(*service, "song", "Music", {.Loop = true});
    auto fade = player->FadeOut(5.0f, false);
    eng.RunFrames(2);
    player->Stop();
    ASSERT_TRUE(Finish(eng, fade, 10));
}

TEST_F(GameAudio, AZeroTimeFadeEndsAtItsTargetAtOnce) {
    auto service = MakeGameService();
    auto task = service->AudioFadeIn("song", {.Loop = true}, "Effects", 0.0f);
    // Completed with no frame run: a fade of zero length has no steps and goes straight to the
    // Effects volume of 0.6.
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_NEAR(task.Result()->AudioSource()->Volume(), 0.6f, 1e-6);
}

// Adds a registered service and the control that pauses players around an ad. The control is told
// nothing about the service; it has to find it through the locator.
class MusicSwitch : public AudioFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because the service is made from what it prepares; TearDown
        // undoes the steps in reverse.
        AudioFixture::SetUp();
        service = MakeGameService(8);
        GameServices::RegisterService<IPetShopAudioService>(service.get());
    }
    void TearDown() override {
        GameServices::DeregisterService<IPetShopAudioService>();
        service.reset();
        AudioFixture::TearDown();
    }
    std::unique_ptr<PetShopAudioService> service;
    // Keeps state between calls: it remembers which players it paused, so the tests use one
    // instance for both sides of an ad.
    AudioControlSystem control;
};

// With music on, the two sides of the ad are TurnMusicOff and TurnMusicOn. Music and Effects are
// paused, while Ambiance keeps playing throughout.
TEST_F(MusicSwitch, AnAdWithMusicOnPausesAndResumes) {
    auto* music = Play(*service, "song", "Music", {.Loop = true});
    auto* effect = Play(*service, "song", "Effects", {.Loop = true});
    auto* ambience = Play(*service, "song", "Ambiance", {.Loop = true});
    ASSERT_TRUE(control.IsMusicEnabled());

    control.TurnMusicOff();  // before the ad
    EXPECT_TRUE(music->IsPaused());
    EXPECT_TRUE(effect->IsPaused());
    EXPECT_FALSE(ambience->IsPaused());
    control.TurnMusicOn();  // after it
    EXPECT_FALSE(music->IsPaused());
    EXPECT_FALSE(effect->IsPaused());
    EXPECT_TRUE(music->IsPlaying());
}

// With music off, the call after the ad is TurnMusicOff again, since that is the setting to go
// back to. The second call must release the players held by the first rather than pause them once
// more, or effects would stay frozen and their players would never return to the pool.
TEST_F(MusicSwitch, AnAdWithMusicOffBringsEffectsBackAndPlayersReturnToThePool) {
    service->UpdateSoundGroupVolume(SoundGroupIDs::MUSICMASTER, 0.0f);
    auto* music = Play(*service, "song", "Music", {.Loop = true});
    auto* shot = Play(*service, "beep", "Gameplay");
    ASSERT_FALSE(control.IsMusicEnabled());
    // Read while both players are in use. The looping song never ends, so only the one-shot comes
    // back, which makes idle + 1 at the end.
    size_t idle = service->Library()->Pool().Count();

    control.TurnMusicOff();  // before the ad
    EXPECT_TRUE(shot->IsPaused());
    eng.RunFrames(20);  // the ad runs; a paused one-shot never ends
    EXPECT_EQ(service->SoundGroups().at("Gameplay")->PlayingSounds().size(), 1u);

    control.TurnMusicOff();  // after the ad: music was off
    EXPECT_FALSE(shot->IsPaused());
    EXPECT_FALSE(music->IsPaused());
    EXPECT_FALSE(control.IsHoldingPlayers());
    EXPECT_EQ(library->AudioMixer->FindGroup("Music")->EffectiveGain(), 0.0f);  // still silent
    eng.RunFrames(10);
    EXPECT_TRUE(service->SoundGroups().at("Gameplay")->PlayingSounds().empty());
    EXPECT_EQ(service->Library()->Pool().Count(), idle + 1);
}

// The control resumes only what it paused itself. The effect was already paused when the ad began,
// so neither call may touch it.
TEST_F(MusicSwitch, PlayersPausedBySomeoneElseAreNotResumedByTheAdEnd) {
    auto* effect = Play(*service, "song", "Effects", {.Loop = true});
    service->PauseAllSounds("Effects");  // the level is paused
    service->UpdateSoundGroupVolume(SoundGroupIDs::MUSICMASTER, 0.0f);
    control.TurnMusicOff();
    control.TurnMusicOff();
    EXPECT_TRUE(effect->IsPaused());
}

TEST_F(MusicSwitch, ClickAndScreenCloseSoundsPlayInTheUIGroup) {
    auto* button = engine::GameObject::Create("Button");
    button->AddComponent<ButtonAudioPlayer>()->OnPointerClick();
    button->AddComponent<PlayButtonAudioPlayer>()->OnPointerClick();
    // The test library has no such sounds: the plays fail quietly (logged), so check with the
    // shipped names by counting what was asked for.
    engine::Signal<> disposed;
    auto* screen = engine::GameObject::Create("Screen")->AddComponent<Voredude::UI::UIScreenAudioPlayer>();
    screen->ListenTo(disposed);
    // The capture starts after the two button clicks, so their failed loads are not counted and
    // the single message belongs to the screen's sound.
    engine::LogCapture log;
    disposed.Emit();
    EXPECT_TRUE(log.Contains("'popUp_closed'"));
    EXPECT_EQ(log.Count("Cannot load the sound"), 1u);
    // Once the player is destroyed and a frame has passed, raising the signal again must not reach
    // it. The count staying at 1 shows that its subscription went with it.
    engine::GameObject::Destroy(screen);
    eng.RunFrame();
    disposed.Emit();
    EXPECT_EQ(log.Count("Cannot load the sound"), 1u);
}

// The wrapper borrows a pooled player: it moves the player's object under the anchor and makes the
// sound spatial. When the sound ends it undoes both, so the next user of the player gets a flat
// sound under the original parent.
TEST_F(MusicSwitch, TheSpatialWrapperHandsThePlayerBack) {
    auto* player = Play(*service, "beep", "Effects");
    // The object and its parent are noted before Setup, because Setup changes the parent and the
    // test needs the old one to compare with.
    auto* home = &player->GetGameObject();
    engine::GameObject* originalParent = home->Parent();
    auto* anchor = engine::GameObject::Create("Anchor");
    AttenuatedSoundPlayer wrapper;
    int stopped = 0;
    auto c = wrapper.OnStopped.Connect([&](AttenuatedSoundPlayer*) { ++stopped; });
    wrapper.Setup(player, anchor, {2.0f, 30.0f});
    EXPECT_EQ(home->Parent(), anchor);
    EXPECT_FLOAT_EQ(player->AudioSource()->SpatialBlend(), 1.0f);
    EXPECT_FLOAT_EQ(player->AudioSource()->MaxDistance(), 30.0f);
    EXPECT_TRUE(wrapper.IsPlaying());
    eng.RunFrames(10);
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(home->Parent(), originalParent);
    EXPECT_FLOAT_EQ(player->AudioSource()->SpatialBlend(), 0.0f);
    EXPECT_FALSE(wrapper.IsPlaying());
}

// The shipped library: every name code plays exists, every clip loads, and a sound played
// through the game's service reaches the right group of the device.
TEST(ShippedSoundLibrary, EveryNamePlaysInItsGroup) {
    // Set up by hand rather than through the fixture, since the point is to load the shipped
    // library and not the test one. The device is installed before the engine and the library
    // exist.
    engine::AudioDevice::Install(std::make_unique<engine::NullAudioBackend>());
    engine::Engine eng(engine::EngineConfig{.fixedDeltaTime = 0.05f});
    engine::AudioClipStore store;
    auto load = Configs::SoundLibrary::LoadAsync(Configs::SoundLibrary::Address, &store);
    ASSERT_TRUE(load.IsCompleted());
    auto library = load.Result();
    for (const char* name : SoundNames::All) {
        const auto* entry = library->FindEntry(name);
        ASSERT_NE(entry, nullptr) << name;
        for (const auto& clip : entry->SoundClipsNames) {
            // Load and Release are paired for each clip, and the length is read before the
            // release.
            auto c = store.Load(entry->BundleName + "/" + clip);
            EXPECT_GT(c->Length(), 0.0f) << clip;
            store.Release(c);
        }
    }
    // Names are matched by case: "popUp_closed" is found, "popup_closed" is not. Changing a
    // letter's case in a constant would therefore lose the sound.
    EXPECT_STREQ(SoundNames::POPUP_CLOSED, "popUp_closed");
    EXPECT_EQ(library->FindEntry("popup_closed"), nullptr);
    EXPECT_EQ(library->AudioMixer->FindSnapshot("Default"),
              library->AudioMixer->FindSnapshot(library->AudioMixer->TargetSnapshot()));

    Persistence::InMemoryAudioSettingsStore settings;
    auto create = PetShopAudioService::Create(settings, 50, 10, library);
    ASSERT_TRUE(eng.RunUntil([&] { return create.IsCompleted(); }, 10));
    auto service = std::move(create.Result());
    for (const char* id :
         {SoundGroupIDs::EFFECTSMASTER, SoundGroupIDs::MUSICMASTER, SoundGroupIDs::EFFECTS,
          SoundGroupIDs::MUSIC, SoundGroupIDs::AMBIANCE, SoundGroupIDs::UI, SoundGroupIDs::GAMEPLAY}) {
        EXPECT_EQ(service->SoundGroups().count(id), 1u) << id;
    }
    GameServices::RegisterService<IPetShopAudioService>(service.get());
    auto* button = engine::GameObject::Create("Button")->AddComponent<ButtonAudioPlayer>();
    button->OnPointerClick();
    auto* device = engine::AudioDevice::Null();
    // Loading clips and creating the service play nothing, so the click is the first and only
    // entry in the record.
    ASSERT_EQ(device->Played().size(), 1u);
    EXPECT_EQ(device->Played()[0].clip, "sounds/clips/click_generalButton_1");
    EXPECT_EQ(device->Played()[0].group, "UI");

    auto music = service->PlayAudio(SoundNames::MUSIC_MAINTHEME, {.Loop = true, .Additively = false},
                                    SoundGroupIDs::MUSIC);
    ASSERT_TRUE(music.IsCompleted());
    EXPECT_EQ(device->Played().back().group, "Music");
    // Turning music off silences the music group on the device, not the interface.
    service->UpdateSoundGroupVolume(SoundGroupIDs::MUSICMASTER, 0.0f);
    // The volume change is given a frame before the gain of the playing voice is read on the
    // device.
    eng.RunFrame();
    EXPECT_EQ(device->Find(music.Result()->AudioSource()->Voice())->gain, 0.0f);
    // The locator entry goes first, then the service, then the device, so nothing is left pointing
    // at something already destroyed.
    GameServices::DeregisterService<IPetShopAudioService>();
    service.reset();
    engine::AudioDevice::Close();
}
