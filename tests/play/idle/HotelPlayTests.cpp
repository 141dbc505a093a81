// The pet hotel in the whole game, headless, from the real boot and the shop's real scene: it
// opens with the level that reaches its threshold, a client arrives and is checked in by a tap
// at its screen point, its pet stays and asks for treats on its timer, a level in between sends
// the hotel into hiding and back, the stay survives a restart, and the check-out pays once.
#include <gtest/gtest.h>

#include "../qa/AutoPlayHarness.h"
#include "../ui/MapPopups.h"
#include "core/GameServices.h"
#include "core/camera/CameraState.h"
#include "core/camera/ICameraService.h"
#include "core/navigation/ICanMove.h"
#include "economy/currencies/CurrencyProvider.h"
#include "economy/currencies/CurrencySaveData.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Clock.h"
#include "engine/input/InputInjector.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/PointerInjector.h"
#include "engine/ui/Text.h"
#include "idle/hotel/HotelData.h"
#include "idle/hotel/IHotelService.h"
#include "idle/hotel/clients/HotelClient.h"
#include "idle/hotel/pets/HotelPet.h"
#include "level/rules/pets/PetBreed.h"
#include "narrative/dialogue/DialogueSaveData.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveData.h"
#include "ui/idle/hotel/HotelPetAnimations.h"
#include "ui/idle/hotel/HotelPetSoundEffects.h"
#include "ui/idle/hotel/HotelPetView.h"
#include "ui/idle/hotel/IdleHotelUI.h"

namespace {

namespace fs = std::filesystem;
using autoplay_test::AutoPlayRun;
using Voredude::QA::AutoPlayMode;
namespace Hotel = Voredude::Idle::Hotel;

constexpr const char* kShop = "pet_shop_001";
constexpr int kFramesPerLevel = 60 * 60 * 6;
constexpr int kFramesPerSecond = 60;
// The first shop's first hotel slot: 60 minutes, modifier 2, 20 bonus coins.
constexpr int kSlotReward = 22;

Voredude::SaveService::SaveData* Save() {
    auto* service = ServiceLocator::GameServices::GetService<Voredude::SaveService::ISaveService>();
    return service ? service->SaveData() : nullptr;
}

Hotel::IHotelService* HotelService() {
    return ServiceLocator::GameServices::GetService<Hotel::IHotelService>();
}

Hotel::HotelSlot* FirstSlot() {
    auto* hotel = HotelService();
    auto* data = hotel ? hotel->HotelData() : nullptr;
    return data && !data->Slots().empty() ? data->Slots().front().get() : nullptr;
}

Hotel::Pets::HotelPet* Guest() {
    auto* slot = FirstSlot();
    return slot ? slot->Pet() : nullptr;
}

bool HudShown() {
    for (auto* scene : engine::Engine::Current()->Scenes().LoadedScenes())
        if (auto* content = scene->Find("IdleScreen/Content"); content && content->ActiveInHierarchy())
            return true;
    return false;
}

int Number(const fs::path& file, const std::string& sql) {
    auto rows = boot_test::Rows(file, sql);
    return rows.empty() || rows[0].empty() || rows[0][0].empty() ? -1 : std::stoi(rows[0][0]);
}
long long Ticks(const fs::path& file, const std::string& sql) {
    auto rows = boot_test::Rows(file, sql);
    return rows.empty() || rows[0].empty() || rows[0][0].empty() ? -1 : std::stoll(rows[0][0]);
}
int Coins(const fs::path& save) {
    return Number(save, "SELECT Amount FROM CurrencyDao WHERE Id = 'coins'");
}

Voredude::Idle::Hotel::View::HotelPetView* ViewOf(Hotel::Pets::HotelPet& pet) {
    return pet.GetGameObject().GetComponent<Voredude::Idle::Hotel::View::HotelPetView>();
}
// The animator state the guest's model is in, and what its body track plays.
std::string AnimatorState(Hotel::Pets::HotelPet& pet) {
    auto* view = ViewOf(pet);
    auto* animations = view ? view->Animations() : nullptr;
    return animations && animations->Animator() ? animations->Animator()->CurrentStateName() : "(none)";
}
std::string BodyAnimation(Hotel::Pets::HotelPet& pet) {
    auto* view = ViewOf(pet);
    auto* skeleton = view ? view->Skeleton() : nullptr;
    auto* body =
        skeleton && skeleton->IsInitialized() ? skeleton->GetAnimationState().GetCurrent(1) : nullptr;
    return body ? body->AnimationName() : "(none)";
}
// How many of the guest's tap grunts the effects group has played.
size_t TapGrunts(Hotel::Pets::HotelPet& pet) {
    auto* view = ViewOf(pet);
    auto* device = engine::AudioDevice::Null();
    if (view == nullptr || view->_soundEffects == nullptr || device == nullptr) return 0;
    size_t played = 0;
    for (const auto& sound : view->_soundEffects->InteractionSounds())
        if (!sound.empty()) played += device->CountPlayed("sounds/clips/" + sound, "Effects");
    return played;
}

// The camera looks at the hotel, as a player's pan does.
void LookAtTheHotel(AutoPlayRun& run) {
    auto* cameras = ServiceLocator::GameServices::GetService<Voredude::Cameras::ICameraService>();
    ASSERT_NE(cameras, nullptr);
    auto* camera = cameras->GetCamera();
    ASSERT_NE(camera, nullptr);
    // The map may still turn to the shop's front after a level: look again until it stays.
    for (int attempt = 0; attempt < 5; ++attempt) {
        run.RunUntil([&] { return !cameras->InTransition(); }, 600);
        const auto z = camera->GetGameObject().Position().z;
        cameras->Transition({{14.5f, 3.0f, z}, 10.0f});
        run.RunFrames(2);
        run.RunUntil([&] { return !cameras->InTransition(); }, 600);
        // Close enough that the shop's facade has faded: taps reach the map's objects.
        run.RunFrames(90);
        if (std::abs(camera->GetGameObject().Position().x - 14.5f) < 0.1f) break;
    }
}

// A tap where the object stands, through the same input path a mouse takes.
void TapAt(AutoPlayRun& run, engine::GameObject& object, float lift) {
    auto* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    auto at = object.Position();
    at.y += lift;
    const auto screen = camera->WorldToScreenPoint(at);
    ASSERT_GT(screen.x, 0);
    ASSERT_LT(screen.x, 1080);
    ASSERT_GT(screen.y, 0);
    ASSERT_LT(screen.y, 1920);
    // The pointer comes to the point first, as a mouse does, then presses there.
    engine::input::InputInjector().MouseMove({screen.x, screen.y});
    run.RunFrames(2);
    engine::input::InputInjector().MousePress({screen.x, screen.y});
    run.RunFrames(2);
    engine::input::InputInjector().MouseRelease({screen.x, screen.y});
    run.RunFrames(2);
}

Voredude::Idle::UI::IdleHotelUI* HotelRow() {
    for (auto* scene : engine::Engine::Current()->Scenes().LoadedScenes())
        if (auto* row = scene->Find("IdleScreen/Content/HotelRow"))
            return row->GetComponent<Voredude::Idle::UI::IdleHotelUI>();
    return nullptr;
}

// A tap on a button of the interface, by its path.
bool TapButton(AutoPlayRun& run, const std::string& path) {
    for (auto* scene : engine::Engine::Current()->Scenes().LoadedScenes())
        if (auto* node = scene->Find(path); node && node->ActiveInHierarchy()) {
            const bool tapped = engine::ui::ClickNode(*scene, path);
            run.RunFrames(30);
            return tapped;
        }
    return false;
}

// What a kill at this moment leaves on disk: the save file with its write-ahead log, copied
// between two frames (a write is one transaction, so inside a frame a kill leaves the same).
fs::path KilledNow(const fs::path& save, const fs::path& into) {
    fs::remove_all(into);
    fs::create_directories(into);
    for (const char* suffix : {"", "-wal"}) {
        const fs::path from = save.string() + suffix;
        if (fs::exists(from)) fs::copy_file(from, into / (std::string("SaveData.db") + suffix));
    }
    return into / "SaveData.db";
}

// Lets the test player close the level's end screens, and holds it once the map shows.
bool BackOnTheMap(AutoPlayRun& run) {
    // Settled: what the map queues after a level (the affordable-upgrade nudge, a cutscene) is done.
    const bool back =
        run.RunUntil([] { return AutoPlayRun::IsSettledOnTheMap() && HudShown(); }, kFramesPerLevel);
    run.Player()->SetEnabled(false);
    map_popups::PassTheNewLooks(run);
    return back;
}

}  // namespace

TEST(HotelPlay, OpensAtItsLevelChecksAGuestInByATapPausesForALevelKeepsItsStayAndPaysOnceWhereverAKillHits) {
    auto folder = boot_test::NewDataFolder();
    engine::FakeClock clock(engine::DateTime(2026, 3, 2, 9, 0, 0, 0, engine::DateTimeKind::Utc));
    engine::ScopedClockOverride useClock(clock);
    Hotel::PetIdentity guest;
    Hotel::ClientIdentity ownerIdentity;
    long long checkInTicks = 0;
    {
        AutoPlayRun run(folder);
        // One level before the hotel's threshold (5): the hotel is closed.
        ASSERT_TRUE(run.StartAfter(
            [] {
                auto* save = ServiceLocator::GameServices::GetService<Voredude::SaveService::ISaveService>();
                auto* shops = save->SaveData()->GetData<Voredude::SaveService::PetShopSaveData>();
                shops->GetData(kShop);
                shops->SetLevelsCompleted(kShop, 4, 0, false);
                // The test taps the first guest itself: the map tutorials of these levels are seen.
                auto* played = save->SaveData()->GetData<Voredude::Dialogues::DialogueSaveData>();
                for (const char* id : {"pet_shop_001_upgrade", "pet_shop_001_hotel"})
                    if (!played->HasPlayedDialogue(id)) played->AddDialogue(id);
            },
            AutoPlayMode::Play));
        // No upgrade on its way: its delivery, come by the clock below, would open a screen over
        // the guest.
        run.Player()->SetBuysUpgrades(false);
        ASSERT_TRUE(run.RunIntoTheFirstLevel(3000));
        ASSERT_NE(HotelService(), nullptr);
        EXPECT_FALSE(HotelService()->IsOn());
        EXPECT_FALSE(run.Log().Contains("Enabling hotel system..."));

        // The fifth level won opens the hotel, and its first client walks in at once.
        ASSERT_TRUE(run.RunUntil([&] { return run.Levels().Won() >= 1; }, kFramesPerLevel));
        EXPECT_TRUE(HotelService()->IsOn());
        EXPECT_TRUE(run.Log().Contains("Enabling hotel system..."));
        ASSERT_TRUE(BackOnTheMap(run));
        EXPECT_EQ(
            Number(run.SaveFile(), "SELECT IsHotelEnabled FROM PetShopDao WHERE PetShopKey = 'pet_shop_001'"),
            1);
        ASSERT_EQ(HotelService()->Clients().size(), 1u);
        auto* client = HotelService()->Clients().front();
        ASSERT_TRUE(run.RunUntil(
            [&] {
                auto* checkingIn = client->GetState<Hotel::Clients::CheckingIn>();
                return checkingIn && checkingIn->HasBegunCheckIn() && !client->Movement()->HasPath();
            },
            60 * kFramesPerSecond));
        LookAtTheHotel(run);

        // A tap on the client at the desk checks its pet in: the stay is saved at once.
        TapAt(run, client->GetGameObject(), 0.8f);
        auto* pet = Guest();
        ASSERT_NE(pet, nullptr) << "no guest in the first slot after the tap";
        guest = pet->Identity();
        ownerIdentity = client->Identity();
        run.RunFrames(10);
        const auto save = run.SaveFile();
        EXPECT_EQ(Number(save, "SELECT COUNT(*) FROM HotelDao"), 1);
        EXPECT_EQ(Number(save, "SELECT PetId FROM HotelDao"), guest.Id);
        checkInTicks = Ticks(save, "SELECT CheckInDate FROM HotelDao");
        // The pet is seen in the hotel, roaming, and in the HUD's hotel row: its slot shows its
        // picture and the time left of its hour; the two further levels are locked offers.
        EXPECT_TRUE(pet->GetGameObject().ActiveInHierarchy());
        EXPECT_NE(dynamic_cast<Hotel::Pets::Roaming*>(pet->State()), nullptr);
        auto* row = HotelRow();
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->IsShown());
        ASSERT_EQ(row->ActiveSlots().size(), 1u);
        EXPECT_EQ(row->InactiveSlots().size(), 2u);
        EXPECT_TRUE(row->ActiveSlots()[0]->_petIcon->GetGameObject().ActiveInHierarchy());
        EXPECT_FALSE(row->ActiveSlots()[0]->_emptyIcon->GetGameObject().ActiveInHierarchy());
        EXPECT_EQ(row->ActiveSlots()[0]->_timerText->GetText(), "01:00:00");
        // Its first wish for a treat comes after 360 ticks of a second of game time.
        const double checkedInAt = engine::Engine::Current()->Time();
        ASSERT_TRUE(run.RunUntil([&] { return pet->IsDesiringTreat(); }, 370 * kFramesPerSecond));
        const double waited = engine::Engine::Current()->Time() - checkedInAt;
        // The hotel's one-second tick runs from its set-up, not from the check-in: the first
        // tick of the stay comes within a second of it.
        EXPECT_GE(waited, 359.0);
        EXPECT_LT(waited, 363.0);
        // Its animated model follows its states: roaming, it walks while it moves and idles
        // while it stands.
        EXPECT_EQ(AnimatorState(*pet), "Roaming");
        EXPECT_TRUE(run.RunUntil([&] { return pet->IsMoving() && BodyAnimation(*pet) == "walk"; },
                                 40 * kFramesPerSecond))
            << "the guest's body plays " << BodyAnimation(*pet);
        EXPECT_TRUE(run.RunUntil([&] { return !pet->IsMoving() && BodyAnimation(*pet) == "idle"; },
                                 40 * kFramesPerSecond))
            << "the guest's body plays " << BodyAnimation(*pet);

        // A tap on the roaming guest gives the treat: its stay ends ten minutes sooner, and that
        // is in the file at once; the stay still runs, so nothing is paid.
        const int coinsBefore = Coins(save);
        LookAtTheHotel(run);
        const size_t gruntsBefore = TapGrunts(*pet);
        TapAt(run, pet->GetGameObject(), 0.4f);
        EXPECT_FALSE(pet->IsDesiringTreat());
        // The tap is heard: one of its look's happy or idle grunts, in the effects group.
        EXPECT_EQ(TapGrunts(*pet), gruntsBefore + 1);
        run.RunFrames(10);
        EXPECT_EQ(Ticks(save, "SELECT CheckInDate FROM HotelDao"), checkInTicks - 10LL * 60 * 10'000'000);
        EXPECT_EQ(Coins(save), coinsBefore);
        EXPECT_FALSE(pet->IsCheckingOut());

        // A level in between: the guest hides while it runs and roams again after it.
        run.Player()->SetEnabled(true);
        ASSERT_TRUE(run.RunUntil([] { return AutoPlayRun::IsPlaying(); }, 60 * kFramesPerSecond));
        run.RunFrames(30);
        EXPECT_TRUE(pet->IsHiding());
        EXPECT_EQ(AnimatorState(*pet), "Hiding");
        ASSERT_TRUE(BackOnTheMap(run));
        EXPECT_FALSE(pet->IsHiding());
        EXPECT_NE(dynamic_cast<Hotel::Pets::Roaming*>(pet->State()), nullptr);
    }
    // The stay and its treat survive a restart: the same guest is back in its slot.
    AutoPlayRun run(folder);
    ASSERT_TRUE(run.StartAfter([] {}, AutoPlayMode::Idle));
    // Whatever the map shows first after the restart (a won level's rewards) is answered first.
    ASSERT_TRUE(run.RunUntil([] { return Guest() != nullptr && AutoPlayRun::IsSettledOnTheMap(); }, 3000));
    run.Player()->SetEnabled(false);
    auto* pet = Guest();
    EXPECT_EQ(pet->Identity(), guest);
    // The first locked slot of the HUD's row offers the second level: bought for its gems, the
    // hotel takes two guests at a time, the stay keeps its slot and the row shows two slots.
    auto* wallet = Save()->GetData<Voredude::Currencies::CurrencySaveData>();
    wallet->Add(Voredude::Currencies::CurrencyProvider::Find("gems"), 15, "QATools");
    run.RunFrames(10);
    // Once the loading screen has gone.
    ASSERT_TRUE(run.RunUntil(
        [] {
            for (auto* scene : engine::Engine::Current()->Scenes().LoadedScenes())
                if (auto* node = scene->Find("IdleScreen/Content/HotelRow/HotelSlot_1/UpgradeButton"))
                    return node->ActiveInHierarchy() && engine::ui::PointerInjector::IsReachable(*node);
            return false;
        },
        600));
    ASSERT_TRUE(TapButton(run, "IdleScreen/Content/HotelRow/HotelSlot_1/UpgradeButton"));
    ASSERT_TRUE(TapButton(run, "UpgradeHotelScreen/Panel/PurchaseButton"));
    EXPECT_EQ(wallet->GetAmount(Voredude::Currencies::CurrencyProvider::Find("gems")), 0);
    EXPECT_EQ(HotelService()->HotelData()->SlotsCount(), 2);
    EXPECT_EQ(FirstSlot()->Pet(), pet);
    EXPECT_EQ(HotelRow()->ActiveSlots().size(), 2u);
    EXPECT_EQ(Number(run.SaveFile(), "SELECT HotelLevel FROM PetShopDao WHERE PetShopKey = 'pet_shop_001'"),
              1);
    const auto save = run.SaveFile();
    EXPECT_EQ(Ticks(save, "SELECT CheckInDate FROM HotelDao"), checkInTicks - 10LL * 60 * 10'000'000);
    EXPECT_FALSE(pet->CanBeCheckedOut());

    // Fifty real minutes later (an hour's stay less one treat) the stay is over.
    clock.Advance(engine::TimeSpan::FromMinutes(50));
    run.RunFrames(2);
    ASSERT_TRUE(pet->CanBeCheckedOut());
    LookAtTheHotel(run);
    const int coinsBefore = Coins(save);
    // The tap that checks the guest out, with a kill looked at after every frame around it: the
    // save holds the stay unpaid or the payment without the stay, never both and never neither.
    auto* camera = engine::Camera::Main();
    auto at = pet->GetGameObject().Position();
    at.y += 0.4f;
    const auto screen = camera->WorldToScreenPoint(at);
    engine::input::InputInjector().MouseMove({screen.x, screen.y});
    run.RunFrames(2);
    int paidStates = 0;
    for (int frame = 0; frame < 20; ++frame) {
        if (frame == 0) engine::input::InputInjector().MousePress({screen.x, screen.y});
        if (frame == 2) engine::input::InputInjector().MouseRelease({screen.x, screen.y});
        run.RunFrames(1);
        const auto killed = KilledNow(save, folder / "killed");
        const int stays = Number(killed, "SELECT COUNT(*) FROM HotelDao");
        const int coins = Coins(killed);
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_TRUE((stays == 1 && coins == coinsBefore) ||
                    (stays == 0 && coins == coinsBefore + kSlotReward))
            << stays << " stays, " << coins << " coins";
        paidStates += stays == 0 ? 1 : 0;
    }
    EXPECT_GT(paidStates, 0);
    EXPECT_TRUE(pet->IsCheckingOut());
    EXPECT_EQ(Coins(save), coinsBefore + kSlotReward);
    EXPECT_EQ(Number(save, "SELECT COUNT(*) FROM HotelDao"), 0);
    // The owner comes (looking like the client who brought the pet), takes the pet and leaves
    // with it; nothing is paid again.
    Hotel::Clients::HotelClient* owner = nullptr;
    for (auto* client : HotelService()->Clients())
        if (client->Identity() == ownerIdentity) owner = client;
    ASSERT_NE(owner, nullptr);
    engine::Ref<engine::Object> petLife(static_cast<engine::Object*>(pet));
    ASSERT_TRUE(run.RunUntil(
        [&] {
            const auto& clients = HotelService()->Clients();
            return std::find(clients.begin(), clients.end(), owner) == clients.end() && !petLife.IsAlive();
        },
        60 * kFramesPerSecond));
    EXPECT_EQ(Guest(), nullptr);
    run.RunFrames(30);
    EXPECT_EQ(Coins(save), coinsBefore + kSlotReward);
}
