// The advertisement service over the real wrapper and the engine's ad stand-in: per-placement
// cooldowns that survive a restart, bypassing placements, input off while an ad is on screen,
// the analytics events, the "AdCooldown" constant, muting with the effects, and the table
// AdvertisementDao with its "1.4.1" data fix.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CoreEvents.h"
#include "core/input/IInputService.h"
#include "economy/ads/AdvertisementSaveData.h"
#include "economy/ads/AdvertisementService.h"
#include "engine/db/Sqlite.h"
#include "game/economy/EconomyTestSupport.h"
#include "game/economy/ads/AdsTestSupport.h"
#include "game/level/workstations/RecordingAudio.h"
#include "game/persistence/save/SaveTestSupport.h"
#include "persistence/IDatabase.h"
#include "services/analytics/hub/AnalyticsService.h"

using namespace economy_test;
using Voredude::Advertisement::AdCooldownConstantProvider;
using Voredude::Advertisement::AdvertisementCollaborators;
using Voredude::Advertisement::AdvertisementSaveData;
using Voredude::Advertisement::AdvertisementSaveDataSerializer;
using Voredude::Advertisement::AdvertisementService;
using Voredude::Advertisement::AdvertisementsSettings;
using Voredude::Advertisement::Serialization::AdvertisementDao;

namespace {

// Keeps each SetEnabled call in order, so a test compares the whole sequence, {false, true} for an
// ad shown and closed, and not only the state at the end.
class RecordingInput final : public Voredude::Input::IInputService {
public:
    // There is no actions object to return a reference to, so a call here ends the test process at
    // once.
    Voredude::Input::VoredudeInputActions& InputActions() const override { std::abort(); }
    void SetEnabled(bool enabled) override { changes.push_back(enabled); }
    std::vector<bool> changes;
};

// Member order matters here: `ads` is built on `economy.engine`, so `economy` comes first, and
// `service` comes last so that it is destroyed first, while the objects its collaborators point to
// are still alive.
struct ServiceWorld {
    // The cooldown is in seconds and has to be in `settings` before Start() hands them to the
    // service.
    explicit ServiceWorld(int cooldown = 300) {
        settings._adCooldownAfterRewardWatched = cooldown;
        Start();
    }
    // Also serves as the restart of the game: the service is built anew, while the save, the clock
    // and the ads stay as they were. Whatever a test still sees afterwards must therefore have
    // come through them.
    void Start() {
        // Without this reset the old service would live until the assignment below, so two
        // services would share the same collaborators while the new one is built.
        service.reset();
        AdvertisementCollaborators c;
        c.ads = ads.ads.get();
        c.eventManager = &economy.bus;
        c.saveService = &economy.save;
        c.audioService = &audio;
        c.inputService = &input;
        c.analytics = &hub;
        service = std::make_unique<AdvertisementService>(c, settings);
        // On a restart the hook of the previous run is still set, so events sent during
        // construction would land in the list; the clear leaves only what the test itself causes.
        events.clear();
        hub.OnEventSent = [this](const std::string& name) { events.push_back(name); };
    }
    // A rewarded ad asked for and closed at the end of its countdown; the answer it got.
    std::string Watch(const std::string& placement, bool bypass, bool close = true) {
        // "none" survives when neither callback runs, which keeps a refused request apart from one
        // that was answered with a failure.
        std::string answer = "none";
        service->ShowRewardedAd(
            placement, [&] { answer = "complete"; }, [&] { answer = "failed"; }, bypass);
        if (close) ads.Sdk().CloseAd();
        return answer;
    }

    EconomyWorld economy;
    // Sharing the engine means that frames run through `economy.engine` also drive the ad's
    // countdown.
    ads_test::AdsWorld ads{&economy.engine};
    workstations_test::RecordingAudio audio;
    RecordingInput input;
    // Stands in for the analytics hub: it subscribes to the events object the service registers
    // and passes on the names alone, dropping the parameters.
    struct Hub final : Voredude::Analytics::IAnalyticsService {
        void RegisterEvent(Voredude::Analytics::AnalyticsEvents& e) override {
            e.OnEventInvoked += Voredude::Analytics::AnalyticsEvents::EventHandler::Of<&Hub::Heard>(this);
        }
        void Heard(const std::string& name, const std::vector<ZizivodiVuruv::AnalyticsParameter>&) {
            // The hook is still empty while the first service is being built, and calling an empty
            // std::function throws.
            if (OnEventSent) OnEventSent(name);
        }
        void UnregisterEvent(Voredude::Analytics::AnalyticsEvents&) override {}
        std::string GenerateUniqueString() override { return "id"; }
        std::function<void(const std::string&)> OnEventSent;
    } hub;
    std::vector<std::string> events;
    AdvertisementsSettings settings;
    std::unique_ptr<AdvertisementService> service;
};

}  // namespace

// Runs with the default cooldown of 300 s, and time moves only when the test advances the clock,
// so the remaining times can be compared exactly.
TEST(AdvertisementService, ACompletedAdCoolsItsPlacementDownAlsoAcrossARestart) {
    ServiceWorld world;
    EXPECT_FALSE(world.service->CooldownActive("AdDailyBonus"));
    EXPECT_EQ(world.service->CooldownRemainingTime("AdDailyBonus"), engine::TimeSpan::Zero);  // never started
    EXPECT_EQ(world.Watch("AdDailyBonus", false), "complete");
    EXPECT_TRUE(world.service->CooldownActive("AdDailyBonus"));
    auto* save = world.economy.save.Get<AdvertisementSaveData>();
    ASSERT_EQ(save->DataDictionary().count("AdDailyBonus"), 1u);
    // The clock has not moved since the world was made, so the saved ticks equal the start time to
    // the tick.
    EXPECT_EQ(save->DataDictionary().at("AdDailyBonus").LastSeenAdTicks(), kStart.Ticks());

    // Refused while cooling down: only the analytics hear of it, no callback runs.
    world.events.clear();
    EXPECT_EQ(world.Watch("AdDailyBonus", false, false), "none");
    EXPECT_EQ(world.events, std::vector<std::string>{"Ad_offered_failed"});

    // Restarted 100 s later: 200 s are left; exactly 60 s left still counts.
    world.economy.clock.Advance(engine::TimeSpan::FromSeconds(100));
    // The new service has no memory of the ad, so the 200 s below can come only from the saved
    // ticks: 300 s less the 100 s that passed.
    world.Start();
    EXPECT_TRUE(world.service->CooldownActive("AdDailyBonus"));
    EXPECT_EQ(world.service->CooldownRemainingTime("AdDailyBonus"), engine::TimeSpan::FromSeconds(200));
    // 100 s and 140 s make 240 s, which leaves the 60 s at which the cooldown must still be on.
    world.economy.clock.Advance(engine::TimeSpan::FromSeconds(140));
    EXPECT_TRUE(world.service->CooldownActive("AdDailyBonus"));
    // Now 300 s have passed in full: with nothing left, the cooldown counts as over.
    world.economy.clock.Advance(engine::TimeSpan::FromSeconds(60));
    EXPECT_FALSE(world.service->CooldownActive("AdDailyBonus"));

    // ResetCooldown ends the running ones now and keeps the saved times.
    EXPECT_EQ(world.Watch("AdDailyBonus", false), "complete");
    world.service->ResetCooldown();
    EXPECT_FALSE(world.service->CooldownActive("AdDailyBonus"));
    // The clock has stood still since the second ad, so the restarted service finds a saved time 0
    // s old and the cooldown is on again.
    world.Start();
    EXPECT_TRUE(world.service->CooldownActive("AdDailyBonus"));
}

TEST(AdvertisementService, OutcomesOfARequestCallbacksInputAndEvents) {
    // One row is one request in a fresh world, with all it should leave behind. `input` lists the
    // SetEnabled calls in order and is empty when no ad came up.
    struct Case {
        const char* name;
        const char* placement;
        bool bypass;
        bool available;  // a rewarded ad is ready
        bool watched;    // closed at the end of its countdown (else skipped)
        const char* answer;
        std::vector<std::string> events;
        // True when the request leaves a saved row and with it a running cooldown. A bypassing
        // placement leaves neither, even when its ad is watched to the end.
        bool stored;
        std::vector<bool> input;
    };
    const std::vector<Case> cases = {
        {"watched",
         "AdDailyBonus",
         false,
         true,
         true,
         "complete",
         {"Ad_viewed", "Ad_completed"},
         true,
         {false, true}},
        {"watched, bypassing",
         "AdExtraLife",
         true,
         true,
         true,
         "complete",
         {"Ad_viewed", "Ad_completed"},
         false,
         {false, true}},
        {"skipped",
         "AdDailyBonus",
         false,
         true,
         false,
         "failed",
         {"Ad_viewed", "Ad_failed"},
         false,
         {false, true}},
        {"no ad ready", "AdDailyBonus", false, false, true, "none", {}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServiceWorld world;
        int connectionLost = 0;
        struct Listener {
            int* count;
            void Heard(Voredude::Events::InternetConnectionLostEvent*) { ++*count; }
        } listener{&connectionLost};
        // The bus gets the address of a local that goes before `world` does, so the listener is
        // taken off again below, ahead of the checks.
        world.economy.bus.AddEventListener<Voredude::Events::InternetConnectionLostEvent>(&listener,
                                                                                          &Listener::Heard);
        // No frames run between showing and closing: a countdown of 0 s is already over at the
        // close and counts as watched, while one of 5 s has barely begun and counts as skipped.
        world.ads.Sdk().SetAdSeconds(c.watched ? 0 : 5);
        // With no ad ready, neither callback runs, no analytics event is sent and input is left
        // alone; the one sign of the request is the InternetConnectionLostEvent.
        if (!c.available)
            world.ads.Sdk().SetFailure(engine::sdk::AdKind::Rewarded, engine::sdk::AdFailure::FailToLoad);
        int started = 0, finished = 0;
        // The connections need names to last through the request, as a temporary would disconnect
        // at the end of its own statement.
        engine::ScopedConnection s = world.service->OnAdStarted().Connect([&] { ++started; });
        engine::ScopedConnection f = world.service->OnAdFinished().Connect([&] { ++finished; });
        // Drops whatever was recorded while the service was being built, so that only the request
        // counts.
        world.input.changes.clear();
        std::string answer = world.Watch(c.placement, c.bypass);
        world.economy.bus.RemoveEventListener<Voredude::Events::InternetConnectionLostEvent>(
            &listener, &Listener::Heard);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(world.events, c.events);
        EXPECT_EQ(world.economy.save.Get<AdvertisementSaveData>()->DataDictionary().count(c.placement),
                  c.stored ? 1u : 0u);
        EXPECT_EQ(world.service->CooldownActive(c.placement), c.stored);
        EXPECT_EQ(world.input.changes, c.input);
        EXPECT_EQ(started, c.available ? 1 : 0);
        EXPECT_EQ(finished, c.available ? 1 : 0);
        EXPECT_EQ(connectionLost, c.available ? 0 : 1);
        // The clock has not moved since the first ad, the very moment at which a placement with a
        // cooldown would be refused.
        if (c.bypass) {
            EXPECT_EQ(world.Watch(c.placement, true), "complete");  // never refused
        }
    }
}

TEST(AdvertisementService, InputStaysOffWhileTheAdIsOnScreen) {
    ServiceWorld world;
    world.ads.Sdk().SetAdSeconds(1);
    std::string answer = world.Watch("AdDailyBonus", false, false);
    // Checked while the ad is still up: a service that turned input off and straight on again
    // would pass the last check on the sequence but fail here.
    EXPECT_EQ(world.input.changes, std::vector<bool>{false});
    EXPECT_TRUE(world.service->IsShowingAd());
    world.economy.engine.RunFrames(70);
    world.ads.Sdk().CloseAd();
    EXPECT_EQ(world.input.changes, (std::vector<bool>{false, true}));
    EXPECT_FALSE(world.service->IsShowingAd());
}

TEST(AdvertisementService, TheCooldownConstantIsInWholeMinutesWithHalvesToEven) {
    // 90 s are 1.5 minutes and give 2, but 150 s are 2.5 and also give 2, where rounding halves up
    // would give 3. 29 s are below half a minute and give 0.
    const std::vector<std::pair<int, std::string>> cases = {
        {90, "2"}, {150, "2"}, {300, "5"}, {29, "0"}, {0, "0"}};
    for (const auto& [seconds, text] : cases) {
        AdCooldownConstantProvider provider(seconds);
        EXPECT_EQ(provider.GetConstants().at("AdCooldown"), text) << seconds;
    }
}

TEST(AdvertisementService, TheEffectsVolumeMutesTheAdsAndTheMusicGroupDoesNot) {
    ServiceWorld world;
    EXPECT_FALSE(world.ads.Sdk().Muted());
    // Turned off before the music event on purpose: a service that looked at this flag on an event
    // of some other group would mute the ads one step too early.
    world.audio.effectsEnabled = false;
    world.audio.OnSoundGroupVolumeChanged().Emit("MusicMaster", 0.0f);
    EXPECT_FALSE(world.ads.Sdk().Muted());
    // Flag and volume agree here and in the step back below, so the test holds whichever of the
    // two the service reads; what it pins down is the group name.
    world.audio.OnSoundGroupVolumeChanged().Emit("EffectsMaster", 0.0f);
    EXPECT_TRUE(world.ads.Sdk().Muted());
    world.audio.effectsEnabled = true;
    world.audio.OnSoundGroupVolumeChanged().Emit("EffectsMaster", 1.0f);
    EXPECT_FALSE(world.ads.Sdk().Muted());
}

TEST(AdvertisementService, TheShippedSettingsAreRead) {
    // Only bounds are checked, so the asset's values may be tuned freely, but a cooldown of 0 or a
    // multiplier below 1 fails.
    auto settings = AdvertisementsSettings::Load();
    EXPECT_GT(settings._adCooldownAfterRewardWatched, 0);
    EXPECT_GE(settings._gameplayCurrencyBonusMultiplier, 1);
}

TEST(AdvertisementSave, RowsRoundTripAndTheOldFormatBecomesARowOfTheIdleScreenPlacement) {
    save_test::SaveHarness harness;
    // A save made before placements had their own rows: one column, the ticks, as key.
    harness.Close();
    {
        // The harness has let go of the file, and the braces close this connection before the
        // harness opens it again.
        engine::SqliteConnection file(harness.SaveFile().string(),
                                      engine::SqliteConnection::ReadWrite | engine::SqliteConnection::Create);
        // A table of this name in the current layout may already be there, and CREATE TABLE would
        // then fail.
        file.Execute("DROP TABLE IF EXISTS AdvertisementDao");
        file.Execute("CREATE TABLE AdvertisementDao (LastSeenAdTicks bigint primary key not null)");
        file.Execute("INSERT INTO AdvertisementDao (LastSeenAdTicks) VALUES (111), (222)");
    }
    harness.Reopen();
    // Runs the fix by itself. It is awaited and the queue drained before the table is read, so
    // that the rows below are its finished result.
    auto fix = AdvertisementSaveDataSerializer::PlacementIdAsPrimaryKey(harness.Provider());
    harness.Await(fix);
    harness.Drain();
    auto table = harness.Provider().GetDatabase(false).GetTable<AdvertisementDao>();
    auto rows = harness.Await(table);
    // The two old rows become one: 222 is kept, 111 is dropped, and the placement id is filled in.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].PlacementId, "AdIdleScreen");
    EXPECT_EQ(rows[0].LastSeenAdTicks, 222);

    // The module round trip, in row order.
    AdvertisementSaveDataSerializer serializer;
    auto module = serializer.Deserialize({{"AdDailyBonus", 5}, {"IdleAdGiftScreen", 7}});
    // An update replaces the ticks in place, 5 by 9, so the placement keeps its position and no
    // third row appears when the module is written.
    module->UpdateData("AdDailyBonus", 9);
    std::vector<AdvertisementDao> written;
    serializer.Serialize(*module, written);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].PlacementId, "AdDailyBonus");
    EXPECT_EQ(written[0].LastSeenAdTicks, 9);
    EXPECT_EQ(written[1].PlacementId, "IdleAdGiftScreen");
}
