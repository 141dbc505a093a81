/*
 * Tests the audio path from mixer data to device. Groups form a tree whose decibel levels add up
 * from a group to the root, snapshots shift those levels over time, and an AudioSource passes its
 * clip, pitch and resulting gain to the AudioDevice. Sources play on a null backend that records
 * voices and makes no sound, with frames of 0.1 s moving the time. The rest covers the fallback
 * when no device opens, the reference counts of the clip store, and the synthesiser that turns a
 * recipe into samples.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioClipStore.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

// Music sits two levels below Master and Effects one, so a change to MusicMaster reaches the first
// and not the second. "Default" lists no levels, which leaves each group at 0 dB.
std::unique_ptr<AudioMixer> MakeMixer() {
    return AudioMixer::FromJson(nlohmann::json::parse(R"({
        "Name": "Test",
        "Groups": [
            {"Name": "Master"},
            {"Name": "MusicMaster", "Parent": "Master", "VolumeParameter": "MusicMasterVolume"},
            {"Name": "Music", "Parent": "MusicMaster", "VolumeParameter": "MusicVolume"},
            {"Name": "Effects", "Parent": "Master", "VolumeParameter": "EffectsVolume"}
        ],
        "Snapshots": [
            {"Name": "Default"},
            {"Name": "Quiet", "Levels": {"Effects": -20, "Music": -80}}
        ]
    })"));
}

// A clip with a length but no samples yet; the length is all that playing on the null backend
// needs.
std::shared_ptr<const AudioClip> Tone(const std::string& name, float seconds) {
    SynthRecipe r;
    r.duration = seconds;
    return std::make_shared<const AudioClip>(AudioClip::Deferred(name, r));
}

}  // namespace

TEST(AudioMixer, GainMultipliesAlongThePathInDecibels) {
    auto mixer = MakeMixer();
    AudioMixerGroup* music = mixer->FindGroup("Music");
    ASSERT_NE(music, nullptr);
    // The path runs from the group itself up to the root.
    EXPECT_EQ(music->Path(), (std::vector<std::string>{"Music", "MusicMaster", "Master"}));
    EXPECT_FLOAT_EQ(music->EffectiveGain(), 1.0f);

    EXPECT_TRUE(mixer->SetFloat("MusicMasterVolume", -20.0f));
    EXPECT_TRUE(mixer->SetFloat("MusicVolume", -6.0f));
    // The levels add up along the path: -20 and -6 make -26 dB, a gain of about 0.05.
    EXPECT_NEAR(music->EffectiveGain(), std::pow(10.0f, -26.0f / 20.0f), 1e-6);
    EXPECT_FLOAT_EQ(mixer->FindGroup("Effects")->EffectiveGain(), 1.0f);

    // -80 dB is silence, not a very small gain.
    mixer->SetFloat("MusicMasterVolume", -80.0f);
    // Compared exactly with 0, because the plain formula would give 0.0001 for -80 dB.
    EXPECT_EQ(music->EffectiveGain(), 0.0f);
    // An unknown parameter is reported by the return value, whereas an unknown snapshot makes
    // TransitionTo throw.
    EXPECT_FALSE(mixer->SetFloat("NoSuchParameter", 0.0f));
}

TEST(AudioMixer, SnapshotTransitionsBlendOverRealTimeAndRestartFromWhereTheyAre) {
    // One frame is 0.1 s, so RunFrames(5) below stands for half a second.
    Engine engine(EngineConfig{.fixedDeltaTime = 0.1f});
    auto mixer = MakeMixer();
    EXPECT_EQ(mixer->TargetSnapshot(), "Default");
    // A group's gain (kept between changes) follows the blend at every step below.
    auto effectsGainFollows = [&] {
        // Valid while EffectsVolume and Master stay at 0 dB, since the snapshot level is then the
        // group's whole gain. At -10 dB both sides are about 0.316. A kept gain that wasn't
        // refreshed during the blend would fail here.
        EXPECT_FLOAT_EQ(mixer->FindGroup("Effects")->EffectiveGain(),
                        AudioMixer::DecibelsToLinear(mixer->SnapshotLevel("Effects")));
    };
    effectsGainFollows();

    mixer->TransitionTo("Quiet", 1.0f);
    EXPECT_TRUE(mixer->IsTransitioning());
    // Half of the one-second blend from 0 to -20 dB gives -10.
    engine.RunFrames(5);
    EXPECT_NEAR(mixer->SnapshotLevel("Effects"), -10.0f, 1e-3);
    effectsGainFollows();
    // Game time stopped does not hold a blend up.
    engine.SetTimeScale(0);
    engine.RunFrames(5);
    EXPECT_FALSE(mixer->IsTransitioning());
    EXPECT_FLOAT_EQ(mixer->SnapshotLevel("Effects"), -20.0f);
    EXPECT_FLOAT_EQ(mixer->SnapshotLevel("Music"), -80.0f);
    effectsGainFollows();
    // Asked twice with no change in between, so the second answer has to agree as well when it
    // comes from the kept value.
    effectsGainFollows();

    mixer->TransitionTo("Default", 2.0f);
    // One second into a two-second blend from -20 back to 0 gives -10 again.
    engine.RunFrames(10);
    EXPECT_NEAR(mixer->SnapshotLevel("Effects"), -10.0f, 1e-3);
    // Cut short: the next blend starts from the half-way level, not from the old target.
    mixer->TransitionTo("Quiet", 1.0f);
    EXPECT_NEAR(mixer->SnapshotLevel("Effects"), -10.0f, 1e-3);
    // Half a second of the new blend, from -10 to -20, gives -15; starting from the old target of
    // 0 it would give -10.
    engine.RunFrames(5);
    EXPECT_NEAR(mixer->SnapshotLevel("Effects"), -15.0f, 1e-3);
    effectsGainFollows();

    // A length of 0 takes effect inside the call, with no frame in between.
    mixer->TransitionTo("Default", 0.0f);
    EXPECT_FLOAT_EQ(mixer->SnapshotLevel("Effects"), 0.0f);
    effectsGainFollows();
    mixer->SetFloat("EffectsVolume", -6.0f);
    EXPECT_NEAR(mixer->FindGroup("Effects")->EffectiveGain(), AudioMixer::DecibelsToLinear(-6.0f), 1e-6);
    EXPECT_THROW(mixer->TransitionTo("Missing", 1.0f), std::invalid_argument);
}

TEST(AudioMixer, BadDataIsRefused) {
    // Refused because "B" is named as a parent but never declared.
    EXPECT_THROW(AudioMixer::FromJson(nlohmann::json::parse(
                     R"({"Groups": [{"Name": "A", "Parent": "B"}], "Snapshots": [{"Name": "Default"}]})")),
                 std::invalid_argument);
    // At least one snapshot is required, even where the groups are fine.
    EXPECT_THROW(
        AudioMixer::FromJson(nlohmann::json::parse(R"({"Groups": [{"Name": "A"}], "Snapshots": []})")),
        std::invalid_argument);
    // A snapshot may set levels only for groups that exist.
    EXPECT_THROW(AudioMixer::FromJson(nlohmann::json::parse(
                     R"({"Groups": [{"Name": "A"}], "Snapshots": [{"Name": "S", "Levels": {"B": -3}}]})")),
                 std::invalid_argument);
}

// Gives each test a fresh null device, so the voices recorded as Played() start empty. The engine
// is a member: it is built before SetUp installs the device and destroyed after TearDown has
// closed it.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override { AudioDevice::Install(std::make_unique<NullAudioBackend>()); }
    void TearDown() override { AudioDevice::Close(); }
    Engine engine{EngineConfig{.fixedDeltaTime = 0.1f}};
};

TEST_F(AudioSourceTest, PlaysOnTheDeviceInItsGroupAndEndsAfterItsLength) {
    auto mixer = MakeMixer();
    auto* object = GameObject::Create("Source");
    auto* source = object->AddComponent<AudioSource>();
    source->SetClip(Tone("beep", 0.45f));
    source->SetOutputAudioMixerGroup(mixer->FindGroup("Effects"));
    source->SetPitch(1.5f);
    source->Play();

    auto* device = AudioDevice::Null();
    ASSERT_NE(device, nullptr);
    // Fatal on failure, because the checks below index the first voice.
    ASSERT_EQ(device->Played().size(), 1u);
    EXPECT_EQ(device->Played()[0].clip, "beep");
    EXPECT_EQ(device->Played()[0].group, "Effects");
    EXPECT_FLOAT_EQ(device->Played()[0].pitch, 1.5f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0f);

    // At pitch 1.5 a 0.45 s clip lasts 0.3 s.
    engine.RunFrames(2);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.3f, 1e-4);
    engine.RunFrames(1);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Time(), source->Clip()->Length());  // stays at the end, never back to 0
    EXPECT_TRUE(device->Played()[0].stopped);
    // The null device mixes nothing, so the clip's samples were never made.
    EXPECT_FALSE(source->Clip()->SamplesMade());
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndLoopsNeverEnd) {
    auto* object = GameObject::Create("Source");
    auto* source = object->AddComponent<AudioSource>();
    source->SetClip(Tone("loop", 0.25f));
    source->SetLoop(true);
    source->Play();
    engine.RunFrames(1);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    EXPECT_TRUE(AudioDevice::Null()->Played()[0].paused);
    // A whole second passes while paused, and the position stays at the 0.1 s of the single frame
    // before.
    engine.RunFrames(10);
    EXPECT_NEAR(source->Time(), 0.1f, 1e-4);
    source->UnPause();
    engine.RunFrames(10);
    EXPECT_TRUE(source->IsPlaying());
    // 0.1 s plus ten frames is 1.1 s, which is four full loops of 0.25 s and 0.1 s over.
    EXPECT_NEAR(source->Time(), std::fmod(1.1f, 0.25f), 1e-4);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(AudioDevice::Null()->Played()[0].stopped);
}

TEST_F(AudioSourceTest, TheDeviceGainFollowsVolumeAndMixer) {
    auto mixer = MakeMixer();
    auto* source = GameObject::Create("Source")->AddComponent<AudioSource>();
    source->SetClip(Tone("music", 5.0f));
    source->SetOutputAudioMixerGroup(mixer->FindGroup("Music"));
    source->SetVolume(0.5f);
    source->Play();
    int voice = source->Voice();
    // Source volume 0.5 times a group gain of 1. The voice number is what links the source to its
    // record on the device.
    EXPECT_FLOAT_EQ(AudioDevice::Null()->Find(voice)->gain, 0.5f);
    mixer->SetFloat("MusicMasterVolume", -80.0f);
    // The mixer change reaches the voice when the source is next updated, so a frame has to run
    // first.
    engine.RunFrame();
    EXPECT_FLOAT_EQ(AudioDevice::Null()->Find(voice)->gain, 0.0f);
    EXPECT_TRUE(source->IsPlaying());  // silent is not stopped
}

TEST_F(AudioSourceTest, ADisabledSourceDoesNotPlay) {
    auto* source = GameObject::Create("Source")->AddComponent<AudioSource>();
    source->SetClip(Tone("beep", 0.2f));
    source->SetEnabled(false);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    // The call is dropped before it reaches the device, so there isn't even a stopped voice on
    // record.
    EXPECT_TRUE(AudioDevice::Null()->Played().empty());
}

TEST(AudioDevice, AFailedOpenFallsBackToTheNullDeviceWithOneLine) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied because the pointer from getenv may no longer hold the old value once setenv has run.
    // Afterwards the pointer serves only to tell whether the variable was set.
    std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    AudioDevice::Open(false);
    EXPECT_NE(AudioDevice::Null(), nullptr);
    EXPECT_EQ(log.Count("[Audio] No audio device"), 1u);
    // Together with the line above: the expected message appears once, and nothing else is logged.
    EXPECT_EQ(log.Entries().size(), 1u);

    log.Clear();
    // Asking for the null device outright is no failure, so it logs nothing.
    AudioDevice::Open(true);
    EXPECT_NE(AudioDevice::Null(), nullptr);
    EXPECT_TRUE(log.Entries().empty());
    // Puts the environment back for the tests that follow. A variable that was unset is removed
    // again, not left as an empty string.
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    AudioDevice::Close();
}

TEST(AudioClipStore, CountsOneReferencePerLoadAndRefusesUnknownOrUnsafeAddresses) {
    AudioClipStore store;
    SynthRecipe recipe;
    recipe.duration = 0.1f;
    recipe.sampleRate = 10000;
    store.RegisterRecipe("sounds/clips/beep_1", recipe);

    auto a = store.Load("sounds/clips/beep_1");
    // The second load returns the same clip and raises its count to 2, so two releases are needed
    // to unload it.
    auto b = store.Load("sounds/clips/beep_1");
    EXPECT_EQ(a, b);
    // Its length is known at once; the samples are made when first asked for, as synthesised.
    EXPECT_EQ(a->SampleCount(), 1000u);
    EXPECT_NEAR(a->Length(), 0.1f, 1e-6);
    EXPECT_FALSE(a->SamplesMade());
    EXPECT_EQ(a->Samples(), Synthesize("sounds/clips/beep_1", recipe).Samples());
    EXPECT_TRUE(a->SamplesMade());
    EXPECT_EQ(a->Samples().size(), 1000u);
    EXPECT_EQ(store.ReferenceCount("sounds/clips/beep_1"), 2);
    store.Release(a);
    EXPECT_EQ(store.LoadedCount(), 1u);
    store.Release(b);
    EXPECT_EQ(store.LoadedCount(), 0u);
    store.Release(b);  // one release too many does nothing
    EXPECT_EQ(store.ReferenceCount("sounds/clips/beep_1"), 0);
    // Played again, the synthesised clip is handed out as it was kept, not made anew; a new
    // recipe for the address drops it.
    EXPECT_EQ(store.KeptSynthesisedCount(), 1u);
    auto again = store.Load("sounds/clips/beep_1");
    EXPECT_EQ(again, a);
    store.Release(again);
    recipe.frequency = 880;
    store.RegisterRecipe("sounds/clips/beep_1", recipe);
    EXPECT_EQ(store.KeptSynthesisedCount(), 0u);
    auto remade = store.Load("sounds/clips/beep_1");
    // The test still holds the first clip, so its address can't have been reused and different
    // pointers do mean a new clip.
    EXPECT_NE(remade, a);
    store.Release(remade);

    EXPECT_THROW(store.Load("sounds/clips/missing"), AudioClipLoadError);
    EXPECT_THROW(store.Load("../outside"), AudioClipLoadError);
    EXPECT_THROW(store.Load("/etc/passwd"), AudioClipLoadError);
}

TEST(Synthesize, IsDeterministicAndShapesEveryWave) {
    for (const char* wave : {"Sine", "Square", "Triangle", "Saw", "Noise"}) {
        auto recipe = SynthRecipe::FromJson({{"Wave", wave}, {"Duration", 0.05}, {"Notes", {440, 660}}});
        AudioClip a = Synthesize("x", recipe);
        AudioClip b = Synthesize("x", recipe);
        // Two runs with the same name and recipe must agree sample for sample, Noise included, so
        // its randomness has to be repeatable.
        EXPECT_EQ(a.Samples(), b.Samples()) << wave;
        EXPECT_EQ(a.Samples().size(), 1103u) << wave;
        EXPECT_EQ(a.SampleCount(), 1103u) << wave;
        int peak = 0;
        for (auto s : a.Samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 1000) << wave;
        // Half of 32767 is 16383 in whole numbers, and the 1 added leaves room for rounding.
        EXPECT_LE(peak, 32767 / 2 + 1) << wave;     // volume 0.5
        EXPECT_EQ(a.Samples().front(), 0) << wave;  // the attack starts from silence
    }
    EXPECT_THROW(SynthRecipe::FromJson({{"Wave", "Organ"}}), std::invalid_argument);
    EXPECT_THROW(SynthRecipe::FromJson({{"Duration", 0}}), std::invalid_argument);
}
