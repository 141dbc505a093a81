/*
 * Exercises the audio service from the outside, on a small library and a headless engine. Creating
 * a service and playing a sound are tasks, so the tests run frames until these complete and then
 * look at the groups, the player pool, the mixer, the saved settings, the clip store and the
 * device's record of what was played. Time passes in engine frames of 0.05 s, so the frame counts
 * follow from clip length divided by pitch. The settings store and library belong to the fixture,
 * which lets a test build a second service over what the first one saved.
 */
#include <gtest/gtest.h>

#include <set>

#include "AudioTestSupport.h"
#include "engine/core/Log.h"
#include "ui/framework/audio/SoundPlayer.h"

using namespace ZizivodiVuruv;
using audiotest::AudioFixture;
using audiotest::Finish;

using AudioService_ = AudioFixture;

TEST_F(AudioService_, FirstStartWritesDefaultsLaterStartsKeepSavedValuesWithLibraryDecibels) {
    {
        // The inner scope ends the first service before its saved rows are edited, so the second
        // one starts from the store alone.
        auto service = MakeLibraryService();
        // One row for each of the seven groups in the test library.
        EXPECT_EQ(settings.rows.size(), 7u);
        const auto& effects = settings.rows.at("Effects");
        EXPECT_TRUE(effects.IsEnabled);
        EXPECT_FLOAT_EQ(effects.Volume, 0.6f);
        EXPECT_FLOAT_EQ(effects.PreviousVolume, 0.6f);
        // Volume maps linearly onto the group's decibel range: 0.6 of the 80 dB between -80 and 0
        // gives -32 dB.
        EXPECT_FLOAT_EQ(*library->AudioMixer->GetFloat("EffectsVolume"), 0.6f * 80.0f - 80.0f);
    }
    settings.rows["Effects"] = {"Effects", false, 0.25f, 0.75f};
    // Index 3 is the Effects entry of the library. The range is now 70 dB wide, so the saved
    // volume of 0.25 must come out as 17.5 - 80 = -62.5 dB, which shows that the range is taken
    // from the library and not from the saved row.
    library->SoundGroupInfos[3].maxDB = -10;  // the library's range changed since
    settings.writes = 0;
    auto service = MakeLibraryService();
    auto& p = service->GetSoundGroupProperties("Effects");
    EXPECT_FALSE(p.Enabled());
    EXPECT_FLOAT_EQ(p.Volume(), 0.25f);
    EXPECT_FLOAT_EQ(p.PreviousVolume(), 0.75f);
    EXPECT_EQ(p.MaxDB(), -10);
    EXPECT_FLOAT_EQ(*library->AudioMixer->GetFloat("EffectsVolume"), 0.25f * 70.0f - 80.0f);
    EXPECT_EQ(settings.writes, 0);  // every group had its row
}

TEST_F(AudioService_, AChildIdNamingNoGroupFailsTheCreation) {
    library->SoundGroupInfos[0].childGroupIds.push_back("Nowhere");
    // Create is called directly because MakeLibraryService goes on to take the result, which
    // throws for a faulted task.
    auto task = AudioService::Create(settings, library, "Default", 1, 10);
    // A faulted task counts as completed, so this wait succeeds and the failure is checked
    // separately.
    ASSERT_TRUE(Finish(eng, task));
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), AudioServiceError);
}

TEST_F(AudioService_, VolumeChangesBelowOneHundredthAreIgnored) {
    auto service = MakeLibraryService();
    // Sets a known starting point before the counters are read, so this change is not counted.
    service->UpdateSoundGroupVolume("UI", 0.5f);
    int events = 0;
    auto c = service->OnSoundGroupPropertyChange().Connect([&](SoundGroupProperties&) { ++events; });
    int writes = settings.writes;
    float db = *library->AudioMixer->GetFloat("UIVolume");

    // A step of 0.005 is under the threshold: no event, no write, and the mixer keeps its level.
    service->UpdateSoundGroupVolume("UI", 0.505f);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(settings.writes, writes);
    EXPECT_FLOAT_EQ(*library->AudioMixer->GetFloat("UIVolume"), db);

    // A step of 0.02 from the stored 0.5 goes through. The previous volume becomes 0.5 and not
    // 0.505, so the ignored request left no trace.
    service->UpdateSoundGroupVolume("UI", 0.52f);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(settings.writes, writes + 1);
    EXPECT_FLOAT_EQ(settings.rows.at("UI").Volume, 0.52f);
    EXPECT_FLOAT_EQ(settings.rows.at("UI").PreviousVolume, 0.5f);
    EXPECT_FLOAT_EQ(*library->AudioMixer->GetFloat("UIVolume"), 0.52f * 80.0f - 80.0f);

    // Only the decibels are clamped: a volume above 1 is stored as given.
    service->UpdateSoundGroupVolume("UI", 1.5f);
    EXPECT_FLOAT_EQ(service->GetSoundGroupProperties("UI").Volume(), 1.5f);
    // Without the clamp, 1.5 * 80 - 80 would be 40 dB; the level stops at the group's maximum of
    // 0.
    EXPECT_FLOAT_EQ(*library->AudioMixer->GetFloat("UIVolume"), 0.0f);
}

TEST_F(AudioService_, MuteAndUnmuteRestoreThePreviousVolume) {
    auto service = MakeLibraryService();
    service->UpdateSoundGroupVolume("Music", 0.8f);
    service->MuteGroup("Music", true);
    EXPECT_FLOAT_EQ(service->GetSoundGroupProperties("Music").Volume(), 0.0f);
    EXPECT_EQ(library->AudioMixer->FindGroup("Music")->EffectiveGain(), 0.0f);
    service->MuteGroup("Music", false);
    EXPECT_FLOAT_EQ(service->GetSoundGroupProperties("Music").Volume(), 0.8f);

    // Muting a silent group records nothing.
    service->UpdateSoundGroupVolume("UI", 0.3f);
    // Going to zero by hand records 0.3 as the previous volume. The mute that follows must not
    // replace it with 0, or unmuting would have nothing to return to.
    service->UpdateSoundGroupVolume("UI", 0.0f);
    service->MuteGroup("UI", true);
    EXPECT_FLOAT_EQ(service->GetSoundGroupProperties("UI").PreviousVolume(), 0.3f);

    // Caught by hand because the message text is checked too, which EXPECT_THROW does not do.
    try {
        service->MuteGroup("Nope", true);
        FAIL() << "muting an unknown group must fail";
    } catch (const AudioServiceError& e) {
        EXPECT_STREQ(e.what(), "[AudioService] Trying to mute a group that doesn't exist");
    }
    EXPECT_THROW(service->UpdateSoundGroupVolume("Nope", 1), AudioServiceError);
    EXPECT_THROW(service->PauseAllSounds("Nope"), AudioServiceError);
    service->StopSound("Nope", "beep");  // walks the groups; nothing to do
}

TEST_F(AudioService_, DisablingAParentStopsAndSavesItsChildren) {
    auto service = MakeLibraryService();
    // Looping keeps both players busy, so the empty groups below are the result of the disabling
    // and not of clips that ran out.
    auto* effect = Play(*service, "song", "Effects", {.Loop = true});
    auto* ui = Play(*service, "song", "UI", {.Loop = true});
    ASSERT_TRUE(effect && ui);
    int writes = settings.writes;

    service->EnableSoundGroup("EffectsMaster", false);
    EXPECT_TRUE(service->SoundGroups().at("Effects")->PlayingSounds().empty());
    EXPECT_TRUE(service->SoundGroups().at("UI")->PlayingSounds().empty());
    EXPECT_EQ(settings.writes, writes + 5);  // the master and its four children
    EXPECT_FALSE(settings.rows.at("Ambiance").IsEnabled);
    // Playing in a disabled group is not an error: the task completes with a null player. A
    // faulted one would throw inside Play.
    EXPECT_EQ(Play(*service, "beep", "UI"), nullptr);
    EXPECT_EQ(store.LoadedCount(), 0u);  // a refused play leaves no clip loaded

    service->EnableSoundGroup("EffectsMaster", true);
    EXPECT_TRUE(service->GetSoundGroupProperties("UI").Enabled());
    // Disabling works downwards only: turning off a child leaves its master enabled.
    service->EnableSoundGroup("UI", false);
    EXPECT_TRUE(service->GetSoundGroupProperties("EffectsMaster").Enabled());
    // Same state again: nothing happens, children are not visited.
    writes = settings.writes;
    service->EnableSoundGroup("EffectsMaster", true);
    EXPECT_EQ(settings.writes, writes);
    // UI was switched off on its own. Had the repeated call visited the children, it would be
    // enabled again.
    EXPECT_FALSE(service->GetSoundGroupProperties("UI").Enabled());
}

TEST_F(AudioService_, NonAdditiveRequestsReuseThePlayingPlayer) {
    auto service = MakeLibraryService();
    SoundPlayerProperties music{.Loop = true, .Additively = false};
    auto* first = Play(*service, "song", "Music", music);
    // Moves the playback position away from zero, so that a restart would show up in the time
    // comparison below.
    eng.RunFrames(3);
    float time = first->AudioSource()->Time();
    auto* second = Play(*service, "song", "Music", music);
    EXPECT_EQ(first, second);
    EXPECT_FLOAT_EQ(first->AudioSource()->Time(), time);  // not restarted
    EXPECT_EQ(Device().CountPlayed("t/song", "Music"), 1u);
    // Two requests share one player and hold a single reference to the clip between them.
    EXPECT_EQ(store.ReferenceCount("t/song_1"), 1);

    // Additive requests start another player.
    auto* third = Play(*service, "song", "Music", {.Loop = true});
    EXPECT_NE(third, first);
    EXPECT_EQ(service->SoundGroups().at("Music")->PlayingSounds().size(), 2u);
}

TEST_F(AudioService_, OneShotsReturnToThePoolAndTheirClipsAreReleased) {
    auto service = MakeLibraryService(2);
    // Equal ends of the range fix the pitch, which makes the clip's length predictable.
    auto* player = Play(*service, "beep", "Effects", {.PitchRange = {1.2f, 1.2f}});
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(Device().Played().back().group, "Effects");
    EXPECT_FLOAT_EQ(Device().Played().back().pitch, 1.2f);
    // The pool counts idle players: one of the two is out playing.
    EXPECT_EQ(service->Pool().Count(), 1u);
    EXPECT_EQ(store.ReferenceCount("t/beep_1"), 1);
    // 0.25 s at pitch 1.2 lasts 0.21 s: gone on the first frame after that.
    eng.RunFrames(4);
    // Four frames reach 0.20 s, just short of the 0.208 s the clip lasts; the fifth reaches 0.25
    // s.
    EXPECT_EQ(service->SoundGroups().at("Effects")->PlayingSounds().size(), 1u);
    eng.RunFrames(1);
    EXPECT_TRUE(service->SoundGroups().at("Effects")->PlayingSounds().empty());
    EXPECT_EQ(service->Pool().Count(), 2u);
    EXPECT_EQ(store.LoadedCount(), 0u);
    // The pointer may still be read after the sound has ended because the player went back to the
    // pool instead of being destroyed. Its sound names are cleared on the way.
    EXPECT_TRUE(player->AudioNames().empty());
}

TEST_F(AudioService_, APausedThenStoppedPlayerComesBackUnpausedAndWorksAgain) {
    // With a pool of one, the second play has to get the same player back, so a leftover pause
    // would show.
    auto service = MakeLibraryService(1);
    auto* player = Play(*service, "beep", "UI");
    service->PauseAllSounds("UI");
    // Twenty frames are 1 s, four times the length of the beep, so an unpaused player would be
    // long gone.
    eng.RunFrames(20);
    EXPECT_TRUE(player->IsPaused());
    EXPECT_EQ(service->SoundGroups().at("UI")->PlayingSounds().size(), 1u);  // paused players stay
    service->StopAllSounds("UI");
    EXPECT_FALSE(player->IsPaused());
    EXPECT_EQ(service->Pool().Count(), 1u);

    auto* again = Play(*service, "beep", "UI");
    EXPECT_EQ(again, player);
    // The 0.25 s beep ends well within these 0.5 s, but only if the reused player is really
    // running.
    eng.RunFrames(10);
    EXPECT_EQ(service->Pool().Count(), 1u);
}

TEST_F(AudioService_, AListPlaysInOrderWithEachClipsOwnProperties) {
    auto service = MakeLibraryService();
    // Properties pair with names by position. The empty second entry leaves boop on the defaults.
    auto task =
        service->PlayAudio(std::vector<std::string>{"beep", "boop", "song"},
                           {{.PitchRange = {2, 2}}, {}, {.Loop = false, .PitchRange = {0.5f, 0.5f}}}, "UI");
    ASSERT_TRUE(Finish(eng, task));
    auto* player = task.Result();
    EXPECT_EQ(player->Index(), 0);
    eng.RunFrames(3);  // 0.25 s at pitch 2 ends after 0.125 s
    EXPECT_EQ(player->Index(), 1);
    // Boop lasts 0.15 s, so these 0.20 s carry the player on to the third clip.
    eng.RunFrames(4);
    EXPECT_EQ(player->Index(), 2);
    const auto& played = Device().Played();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].clip, "t/beep_1");
    EXPECT_FLOAT_EQ(played[0].pitch, 2.0f);
    EXPECT_EQ(played[1].clip, "t/boop_1");
    EXPECT_EQ(played[2].clip, "t/song_1");
    EXPECT_FLOAT_EQ(played[2].pitch, 0.5f);
    // The clips of a list stay loaded together until the whole list has ended, although two of
    // them have already finished here.
    EXPECT_EQ(store.LoadedCount(), 3u);
    // The last clip takes 1 / 0.5 = 2 s, which is 40 frames; one more lets the player be returned.
    eng.RunFrames(41);  // 1 s at pitch 0.5
    EXPECT_TRUE(service->SoundGroups().at("UI")->PlayingSounds().empty());
    EXPECT_EQ(store.LoadedCount(), 0u);
}

TEST_F(AudioService_, ThePoolGrowsWhenEveryPlayerIsBusy) {
    auto service = MakeLibraryService(50);
    std::set<SoundPlayer*> players;
    // Looping keeps every player busy, so request 51 finds the pool of 50 empty. The set would
    // collapse any player handed out twice.
    for (int i = 0; i < 51; ++i) players.insert(Play(*service, "song", "Effects", {.Loop = true}));
    EXPECT_EQ(players.size(), 51u);
    EXPECT_EQ(service->Pool().Created(), 51u);
    EXPECT_EQ(service->AudioSourceObject()->ChildCount(), 51u);
    // Index 50 is the player added on demand; it sits under the same parent and carries the same
    // name as the others.
    EXPECT_EQ(service->AudioSourceObject()->GetChild(50)->Name(), "SoundPlayer");
    service->StopAllSounds("Effects");
    // The extra player stays in the pool, which does not shrink back to 50.
    EXPECT_EQ(service->Pool().Count(), 51u);
}

TEST_F(AudioService_, AMissingSoundFailsThePlayAndTakesNoPlayer) {
    auto service = MakeLibraryService(2);
    engine::LogCapture log;
    // Three ways to fail: a name absent from the catalog, an entry whose clip does not exist, and
    // an entry with no clips at all.
    for (const char* name : {"nothing", "broken", "silent"}) {
        auto task = service->PlayAudio(name, {}, "UI");
        ASSERT_TRUE(Finish(eng, task));
        EXPECT_TRUE(task.IsFaulted()) << name;
        (void)task.Exception();
    }
    EXPECT_EQ(log.Count("[Audio] Cannot load the sound"), 3u);
    EXPECT_EQ(service->Pool().Count(), 2u);
    auto unknownGroup = service->PlayAudio("beep", {}, "Nope");
    // No frames are run first: an unknown group faults the task before PlayAudio returns.
    EXPECT_TRUE(unknownGroup.IsFaulted());
    (void)unknownGroup.Exception();

    // A list whose second sound fails gives the first clip back.
    auto list = service->PlayAudio(std::vector<std::string>{"beep", "nothing"}, {{}, {}}, "UI");
    ASSERT_TRUE(Finish(eng, list));
    EXPECT_TRUE(list.IsFaulted());
    (void)list.Exception();
    EXPECT_EQ(store.LoadedCount(), 0u);
}

TEST_F(AudioService_, EveryVariantOfASoundIsPlayed) {
    auto service = MakeLibraryService(40);
    std::set<std::string> clips;
    // If the picks are even and independent, the chance that 40 plays miss one of three variants
    // is about 3 * (2/3)^40, or under one in a million.
    for (int i = 0; i < 40; ++i) clips.insert(Play(*service, "grunt", "Effects")->AudioClips()[0]->name);
    EXPECT_EQ(clips, (std::set<std::string>{"t/grunt_1", "t/grunt_2", "t/grunt_3"}));
}

TEST_F(AudioService_, SnapshotHistoryIsBoundedAndBackAlternates) {
    auto service = MakeLibraryService(1, 10, "Default");
    engine::LogCapture log;
    // The starting snapshot and these nine make ten entries, exactly the limit, so Default is
    // still the oldest.
    for (const char* s : {"A", "B", "C", "D", "E", "F", "G", "H", "I"})
        service->TransitionAudioSnapshot(s, 0);
    EXPECT_EQ(service->SnapshotHistory().size(), 10u);
    EXPECT_EQ(service->SnapshotHistory().front(), "Default");
    // The eleventh entry pushes out the oldest one, leaving A at the front.
    service->TransitionAudioSnapshot("J", 0);
    EXPECT_EQ(service->SnapshotHistory().size(), 10u);
    EXPECT_EQ(service->SnapshotHistory().front(), "A");

    service->TransitionBackSnapshot(0);
    EXPECT_EQ(library->AudioMixer->TargetSnapshot(), "I");
    // Going back returns to the snapshot used just before the current one. After J went back to I,
    // that is J again and not H.
    service->TransitionBackSnapshot(0);
    EXPECT_EQ(library->AudioMixer->TargetSnapshot(), "J");
    EXPECT_FALSE(log.Contains("There is no snapshot"));

    auto lonely = MakeLibraryService(1, 10, "");
    lonely->TransitionAudioSnapshot("A", 0.5f);
    // The history holds A alone, so there is nothing earlier to return to: the call logs once and
    // leaves the history as it is.
    lonely->TransitionBackSnapshot(0.5f);
    EXPECT_EQ(log.Count("[Audio] There is no snapshot in snapshotHistory"), 1u);
    EXPECT_EQ(lonely->SnapshotHistory().size(), 1u);
}

TEST_F(AudioService_, SequentialTransitionInASilentGroupOnlyFadesTheNewSoundIn) {
    auto service = MakeLibraryService();
    auto task = service->AudioTransition("Music", {"song"}, {{.Loop = true}}, 0.5f, 0.5f, false, true);
    ASSERT_TRUE(Finish(eng, task));
    auto* incoming = task.Result();
    ASSERT_NE(incoming, nullptr);
    // Compared with a tolerance because the fade reaches full volume in steps.
    EXPECT_NEAR(incoming->AudioSource()->Volume(), 1.0f, 1e-4);
    EXPECT_EQ(service->SoundGroups().at("Music")->PlayingSounds().size(), 1u);

    // A cross-fade to another tune fades the old one out and stops it, the new one in.
    auto cross = service->AudioTransition("Music", {"tune"}, {{.Loop = true}}, 0.5f, 0.25f, true, true);
    // Two frames are 0.1 s, shorter than both fades, so the transition must still be running.
    eng.RunFrames(2);
    EXPECT_FALSE(cross.IsCompleted());
    ASSERT_TRUE(Finish(eng, cross));
    eng.RunFrames(4);  // the fades' own waits poll every 100 ms
    auto playing = service->SoundGroups().at("Music")->PlayingSounds();
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_EQ(playing[0]->AudioNames(), std::vector<std::string>{"tune"});
    // The player returned by the task is the incoming one, not the one that was faded out.
    EXPECT_EQ(cross.Result(), playing[0]);
}
