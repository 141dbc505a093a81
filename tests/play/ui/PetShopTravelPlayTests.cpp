// The pet-shop selection screen through the real boot and the map's HUD, by taps: with the first
// shop completed (a prepared save) its card is completed and the second shop's is open; a tap on
// the second card travels there (downloaded first through the download screens, by the test
// player's taps), and the first card's tap would only have closed the screen.
#include <gtest/gtest.h>

#include <filesystem>

#include "../qa/AutoPlayHarness.h"
#include "core/GameServices.h"
#include "engine/core/Clock.h"
#include "engine/render/EmojiSprites.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerInjector.h"
#include "engine/ui/Text.h"
#include "idle/hotel/save/CheckInData.h"
#include "idle/hotel/save/HotelSaveData.h"
#include "idle/petshop/IPetShopLoader.h"
#include "idle/petshop/PetShopData.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveData.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/framework/widgets/text/TimeUtils.h"
#include "ui/idle/IdleScreen.h"
#include "ui/idle/travel/PetShopsScreen.h"

namespace {

namespace fs = std::filesystem;
using ServiceLocator::GameServices;
using Voredude::Idle::UI::PetShopsScreen;

// Null while the UI service is not registered. The waits that start during boot test for that; the
// later calls use the result directly, as the HUD has been seen by then.
Voredude::UI::IUIService* Screens() {
    return GameServices::GetService<Voredude::UI::IUIService>();
}

// An empty string stands for no loader or no active shop, so a wait can poll this throughout a
// travel: it compares unequal until the new shop is the active one.
std::string ActiveShop() {
    auto* loader = GameServices::GetService<Voredude::Idle::PetShop::IPetShopLoader>();
    auto* shop = loader ? loader->ActivePetShop() : nullptr;
    return shop ? shop->PetShopKeyText() : "";
}

// Handed to StartAfter as the step that prepares the save. The final true marks the shop as
// completed, which the test relies on for the first card's completed group and the second card's
// unlocking; the hotel test passes false there.
void CompleteTheFirstShop() {
    auto* shops = GameServices::GetService<Voredude::SaveService::ISaveService>()
                      ->SaveData()
                      ->GetData<Voredude::SaveService::PetShopSaveData>();
    shops->GetData("pet_shop_001");
    shops->SetLevelsCompleted("pet_shop_001", 12, 0, true);
}

// Looks through every loaded scene, because the HUD and the selection screen are found by paths
// with different roots. An inactive node is passed over and the search goes on; false means that
// no active node has this path or that the click itself was refused.
bool Tap(autoplay_test::AutoPlayRun& run, const std::string& path) {
    for (auto* scene : run.Engine().Scenes().LoadedScenes())
        if (auto* node = scene->Find(path); node && node->ActiveInHierarchy()) {
            // The result is kept before the frames run, and the scene is not touched afterwards:
            // the tap may close the very screen that owns it.
            const bool tapped = engine::ui::ClickNode(*scene, path);
            run.RunFrames(3);
            return tapped;
        }
    return false;
}

// Does nothing unless PETSHOP_SCENE_IMAGES names a folder, so ordinary runs draw no pictures. The
// folder is not created here. A picture that cannot be saved fails the test without stopping it.
void Shoot(const std::string& name) {
    const char* images = std::getenv("PETSHOP_SCENE_IMAGES");
    if (!images || !*images) return;
    engine::EmojiSprites::RegisterAll();
    engine::OffscreenRenderer renderer;
    engine::RenderSystem::DrawFrame(renderer);
    EXPECT_TRUE(renderer.SavePng((fs::path(images) / name).string()));
}

}  // namespace

TEST(PetShopTravelPlay, TheSecondShopIsReachedFromTheSelectionScreenOnceTheFirstIsCompleted) {
    autoplay_test::AutoPlayRun run;
    ASSERT_TRUE(run.StartAfter(CompleteTheFirstShop, Voredude::QA::AutoPlayMode::Idle));
    // Settled: the unnamed kitten's rescue plays first at this start.
    ASSERT_TRUE(run.RunUntil(
        [&] {
            auto* hud = Screens() ? Screens()->GetScreen<Voredude::UI::IdleScreen>() : nullptr;
            return hud && hud->IsShown() && autoplay_test::AutoPlayRun::IsSettledOnTheMap();
        },
        3000));
    // From here the taps are the test's own; left enabled, the test player could tap in between
    // and change what is on screen.
    run.Player()->SetEnabled(false);
    run.RunFrames(60);
    ASSERT_EQ(ActiveShop(), "pet_shop_001");
    Shoot("map-hud.png");
    ASSERT_TRUE(Tap(run, "IdleScreen/Content/PetShopsButton"));
    ASSERT_TRUE(run.RunUntil([] { return Screens()->GetScreen<PetShopsScreen>() != nullptr; }, 120));
    run.RunFrames(40);
    auto* screen = Screens()->GetScreen<PetShopsScreen>();
    // A reference into the screen, so neither it nor the screen pointer may be used once the
    // travel has closed the screen.
    const auto& cards = screen->Cards();
    // Fatal, because the checks below index cards 0 and 1.
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0]->PetShopKey(), "pet_shop_001");
    EXPECT_TRUE(cards[0]->IsUnlocked());
    EXPECT_TRUE(cards[0]->_completedGroup->ActiveSelf());
    EXPECT_EQ(cards[1]->PetShopKey(), "pet_shop_002");
    EXPECT_TRUE(cards[1]->IsUnlocked());
    EXPECT_TRUE(cards[1]->_inProgressGroup->ActiveSelf());
    EXPECT_TRUE(cards[1]->_changePetShopButton->IsInteractable());
    Shoot("pet-shops.png");

    // Node names count from one and Cards() from zero: Card2 is cards[1].
    ASSERT_TRUE(Tap(run, "PetShopsScreen/Panel/Card2/ChangePetShopButton"));
    // Only the three frames run by Tap have passed, so the travel has to be logged almost at once,
    // before the download begins.
    EXPECT_TRUE(run.Log().Contains("[PetShopsScreen] Travelling to pet_shop_002"));
    // The download screens are answered by the test player.
    run.Player()->SetEnabled(true);
    ASSERT_TRUE(run.RunUntil([&] { return ActiveShop() == "pet_shop_002"; }, 6000));
    EXPECT_TRUE(run.Log().Contains(
        "[AutoPlayer] Taps DownloadableContentScreen/Card/PreDownloadPanel/DownloadButton"));
    EXPECT_EQ(Screens()->GetScreen<PetShopsScreen>(), nullptr);
}

TEST(PetShopTravelPlay, TheActiveShopsCardOnlyClosesAndALockedCardTakesNoTap) {
    autoplay_test::AutoPlayRun run;
    // The empty step leaves the save as it is; the one completed level comes from really playing
    // it.
    ASSERT_TRUE(run.StartAfter([] {}, Voredude::QA::AutoPlayMode::Play));
    ASSERT_TRUE(run.RunIntoTheFirstLevel());
    // 60 * 60 * 6 is 21600 frames, six minutes at 60 frames a second.
    ASSERT_TRUE(run.RunUntil([&] { return run.Levels().Won() >= 1; }, 60 * 60 * 6));
    ASSERT_TRUE(run.RunUntil(
        [&] {
            auto* hud = Screens() ? Screens()->GetScreen<Voredude::UI::IdleScreen>() : nullptr;
            // Settled: the rescue story's first cutscene after this level has played.
            return autoplay_test::AutoPlayRun::IsSettledOnTheMap() && hud && hud->IsShown();
        },
        3000));
    run.Player()->SetEnabled(false);
    run.RunFrames(60);
    ASSERT_TRUE(Tap(run, "IdleScreen/Content/PetShopsButton"));
    ASSERT_TRUE(run.RunUntil([] { return Screens()->GetScreen<PetShopsScreen>() != nullptr; }, 120));
    run.RunFrames(40);
    auto* screen = Screens()->GetScreen<PetShopsScreen>();
    EXPECT_TRUE(screen->Cards()[0]->_inProgressGroup->ActiveSelf());
    // One level of the five its hotel needs is done.
    EXPECT_EQ(screen->Cards()[0]->_timeText->GetText(), "Hotel opens in 4 levels");
    EXPECT_TRUE(screen->Cards()[1]->_lockedGroup->ActiveSelf());
    EXPECT_FALSE(screen->Cards()[1]->_changePetShopButton->IsInteractable());
    // The result is ignored on purpose: what counts is that the screen is still open afterwards.
    Tap(run, "PetShopsScreen/Panel/Card2/ChangePetShopButton");
    EXPECT_NE(Screens()->GetScreen<PetShopsScreen>(), nullptr);
    ASSERT_TRUE(Tap(run, "PetShopsScreen/Panel/Card1/ChangePetShopButton"));
    run.RunFrames(10);
    EXPECT_EQ(Screens()->GetScreen<PetShopsScreen>(), nullptr);
    EXPECT_EQ(ActiveShop(), "pet_shop_001");
    // The log covers the whole run, so this one check speaks for both taps, the locked card's and
    // the active card's.
    EXPECT_FALSE(run.Log().Contains("[PetShopsScreen] Travelling"));
}

// The hotel on the active shop's card counts a guest's stay down to its slot's check-out (the
// first slot's hour, as the hotel checks the guest out), not to a day after the check-in, and
// reads "Ready!" once it has passed.
TEST(PetShopTravelPlay, TheHotelCardCountsTheStayDownToItsSlotsCheckOut) {
    const engine::DateTime start(2026, 3, 2, 9, 0, 0, 0, engine::DateTimeKind::Utc);
    engine::FakeClock clock(start);
    // Declared before the run, so it is in place when the game boots and is destroyed only after
    // the run has gone.
    engine::ScopedClockOverride useClock(clock);
    autoplay_test::AutoPlayRun run;
    ASSERT_TRUE(run.StartAfter(
        [&] {
            auto* save = GameServices::GetService<Voredude::SaveService::ISaveService>()->SaveData();
            auto* shops = save->GetData<Voredude::SaveService::PetShopSaveData>();
            shops->GetData("pet_shop_001");
            // Six levels are past the five the hotel needs, while false keeps the shop
            // uncompleted.
            shops->SetLevelsCompleted("pet_shop_001", 6, 0, false);
            shops->SetHotelActive("pet_shop_001");
            // A guest checked in 20 minutes ago into the first slot (a stay of 60 minutes).
            auto stay = std::make_shared<Voredude::Idle::Hotel::CheckInData>();
            stay->PetShopKey = "pet_shop_001";
            stay->Pet = {1, "Beagle", 0};
            stay->Client = {1, 0, 0};
            // 08:40 on the fake clock; with the slot's 60 minutes the stay ends at 09:40.
            stay->CheckInDate = start.AddMinutes(-20);
            stay->LastTreatDate = stay->CheckInDate;
            stay->SlotId = "pet_shop_001_slot_1";
            save->GetData<Voredude::Idle::Hotel::HotelSaveData>()->Add(stay);
        },
        Voredude::QA::AutoPlayMode::Idle));
    ASSERT_TRUE(run.RunUntil(
        [&] {
            auto* hud = Screens() ? Screens()->GetScreen<Voredude::UI::IdleScreen>() : nullptr;
            return autoplay_test::AutoPlayRun::IsSettledOnTheMap() && hud && hud->IsShown();
        },
        3000));
    run.Player()->SetEnabled(false);
    run.RunFrames(60);
    ASSERT_TRUE(Tap(run, "IdleScreen/Content/PetShopsButton"));
    ASSERT_TRUE(run.RunUntil([] { return Screens()->GetScreen<PetShopsScreen>() != nullptr; }, 120));
    run.RunFrames(40);
    auto* card = Screens()->GetScreen<PetShopsScreen>()->Cards()[0];
    ASSERT_EQ(card->Guests().size(), 1u);
    ASSERT_TRUE(card->TimerOn());
    // 60 minutes of stay less the 20 already spent leaves 40 after the start. Counting a day from
    // the check-in would give 08:40 the next morning.
    EXPECT_EQ(card->CheckOutDate(), start.AddMinutes(40));
    // The expected text is worked out from the clock's present time, not from a fixed 40 minutes,
    // so it holds even if time has moved since the start. With an unmoved clock it is the text for
    // 2400 seconds.
    EXPECT_EQ(
        card->_timeText->GetText(),
        Voredude::UI::TimeUtils::GetTimeLeftText(
            static_cast<int64_t>((start.AddMinutes(40) - engine::Clock::Current().UtcNow()).TotalSeconds()),
            false));
    Shoot("pet-shops-hotel.png");
    // Moves the time from 09:00 to 09:41, a minute past the check-out; the frames after it let the
    // open card notice.
    clock.Advance(engine::TimeSpan::FromMinutes(41));
    run.RunFrames(2);
    EXPECT_FALSE(card->TimerOn());
    EXPECT_EQ(card->_timeText->GetText(), "Ready!");
}
