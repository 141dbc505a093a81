// Every level of both shops through the shipped game, headless: the real boot, map, level start
// screen and level scene, from a save prepared at that level. With nobody playing each level
// ends (won, lost or out of time).
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/GameServices.h"
#include "economy/currencies/CurrencyProvider.h"
#include "economy/currencies/CurrencySaveData.h"
#include "idle/save/IdleSaveData.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveData.h"
#include "play/qa/AutoPlayHarness.h"

namespace {

using autoplay_test::AutoPlayRun;
using Voredude::QA::AutoPlayMode;

constexpr int kLevelsPerShop = 12;
// With nobody playing, the slowest level ends after six and a half minutes of game time (a pet's
// whole patience in a cushion); the screens come on top.
constexpr int kFramesPerTry = 60 * 60 * 10;

Voredude::SaveService::SaveData* Save() {
    auto* service = ServiceLocator::GameServices::GetService<Voredude::SaveService::ISaveService>();
    return service ? service->SaveData() : nullptr;
}

void TopUpLives() {
    auto* idle = Save() ? Save()->GetData<Voredude::Idle::Save::IdleSaveData>() : nullptr;
    if (idle && idle->Lives() < 5) idle->SetLives(5);
}

// The save of a player who has completed the levels before `level` (0-based) of `shop`, and the
// whole first shop when the level is in the second, with `gems` in the wallet; the map opens on
// that shop. The shops' rescued pets are named (their rescues were played).
std::function<void()> PreparedAt(const std::string& shop, int level, int gems) {
    return [shop, level, gems] {
        auto* shops = Save()->GetData<Voredude::SaveService::PetShopSaveData>();
        shops->GetData("pet_shop_001");
        shops->GetData("pet_shop_002");
        shops->SetRescuedPetName("pet_shop_001", "Tom");
        shops->SetRescuedPetName("pet_shop_002", "Rex");
        if (shop == "pet_shop_001") {
            shops->SetLevelsCompleted("pet_shop_001", level, 0, false);
        } else {
            shops->SetLevelsCompleted("pet_shop_001", kLevelsPerShop, 0, true);
            shops->SetLevelsCompleted("pet_shop_002", level, 0, false);
        }
        Save()->GetData<Voredude::Idle::Save::IdleSaveData>()->ChangeActivePetShop(shop);
        if (gems > 0)
            Save()->GetData<Voredude::Currencies::CurrencySaveData>()->Add(
                Voredude::Currencies::CurrencyProvider::Find("gems"), gems, "test");
    };
}

struct Outcome {
    bool begun = false;
    int tries = 0;  // levels begun until the first end that counts
    bool won = false;
    bool ended = false;
    double seconds = 0;  // game time from the boot to the end
    // What the test player did on the way, as its log says.
    bool fetchedGloves = false, gaveFood = false, boughtSecondChance = false;
};

// Plays one level from a prepared save until it is won, or lost `maxTries` times.
Outcome Play(const std::string& shop, int level, AutoPlayMode mode, uint64_t seed, int maxTries,
             int gems = 0) {
    Outcome outcome;
    AutoPlayRun run;
    if (!run.StartAfter(PreparedAt(shop, level, gems), mode, seed)) return outcome;
    outcome.begun = run.RunIntoTheFirstLevel(6000);
    if (!outcome.begun) return outcome;
    const auto& levels = run.Levels();
    if (levels.PetShopKey() != shop || levels.LevelIndex() != level) {
        outcome.begun = false;
        return outcome;
    }
    run.RunUntil(
        [&] {
            TopUpLives();
            return levels.Won() > 0 || levels.Lost() >= maxTries;
        },
        maxTries * kFramesPerTry);
    outcome.won = levels.Won() > 0;
    outcome.ended = outcome.won || levels.Lost() > 0;
    outcome.tries = levels.Begun();
    outcome.seconds = run.Engine().Time();
    outcome.fetchedGloves = run.Log().Contains("hands out the reptile gloves");
    outcome.gaveFood = run.Log().Contains("wishes for the food");
    outcome.boughtSecondChance = run.Log().Contains("Taps PostDefeatOfferScreen/Panel/BuyButton");
    return outcome;
}

// With nobody playing (the test player taps only what leaves a screen), every level of the shop
// comes to an end: none waits for good on a client who never leaves.
void ExpectEveryLevelEndsWithNobodyPlaying(const std::string& shop) {
    for (int level = 0; level < kLevelsPerShop; ++level) {
        SCOPED_TRACE(shop + " level " + std::to_string(level + 1));
        const Outcome outcome = Play(shop, level, AutoPlayMode::Idle, AutoPlayRun::kSeed, 1);
        ASSERT_TRUE(outcome.begun);
        EXPECT_TRUE(outcome.ended);
        // The first level, with patience off, ends by its clock: a new player who does nothing
        // loses it within 20,000 frames of the boot.
        if (shop == "pet_shop_001" && level == 0) {
            EXPECT_FALSE(outcome.won);
            EXPECT_LT(outcome.seconds * 60, 20000);
        }
    }
}

}  // namespace

// One suite per shop, so the two run side by side.
TEST(LevelWinsFirstShop, WithNobodyPlayingEveryLevelEnds) {
    ExpectEveryLevelEndsWithNobodyPlaying("pet_shop_001");
}
TEST(LevelWinsSecondShop, WithNobodyPlayingEveryLevelEnds) {
    ExpectEveryLevelEndsWithNobodyPlaying("pet_shop_002");
}

// The test player plays as a good player would where a level asks for more than carrying pets
// to stations: it fetches the gloves a reptile needs, gives a wishing pet the food it wishes for,
// and buys a lost level's second chance when the wallet holds its price. Each such level of the
// first shop is won within three tries.
TEST(LevelWinsTestPlayer, WinsTheLevelsThatAskForGlovesAWishOrASecondChance) {
    struct Case {
        const char* what;
        int level;  // 1-based, in the first shop
        int gems;
        bool gloves, food, secondChance;
    };
    for (const Case& c :
         {Case{"an iguana first in line", 6, 0, true, false, false},
          Case{"a wish that loses the level when missed", 7, 0, false, true, false},
          Case{"a hard last level with gems for a second chance", 12, 30, true, true, true}}) {
        SCOPED_TRACE(c.what);
        const Outcome outcome =
            Play("pet_shop_001", c.level - 1, AutoPlayMode::Play, AutoPlayRun::kSeed, 3, c.gems);
        ASSERT_TRUE(outcome.begun);
        EXPECT_TRUE(outcome.won);
        EXPECT_LE(outcome.tries, 3);
        if (c.gloves) EXPECT_TRUE(outcome.fetchedGloves);
        if (c.food) EXPECT_TRUE(outcome.gaveFood);
        EXPECT_EQ(outcome.boughtSecondChance, c.secondChance);
    }
}

// Where one courier serves birds at a single station, the test player taps new work only once the
// courier has done what it was told: a tap queued behind other orders was carried out after the
// pet it meant had moved on, with another pet, one still waiting for its service, in the
// courier's hands, which the play pen and the busy station refused until patience lost the level.
TEST(LevelWinsTestPlayer, WinsTheSecondShopsLevelsOfBirdsAtOneStation) {
    struct Case {
        const char* what;
        int level;  // 1-based, in the second shop
    };
    for (const Case& c :
         {Case{"budgies through one esthetics table", 1}, Case{"a level with a wish and a coin goal", 7}}) {
        SCOPED_TRACE(c.what);
        const Outcome outcome = Play("pet_shop_002", c.level - 1, AutoPlayMode::Play, AutoPlayRun::kSeed, 3);
        ASSERT_TRUE(outcome.begun);
        EXPECT_TRUE(outcome.won);
        EXPECT_LE(outcome.tries, 3);
    }
}

// The later levels of the second shop, which no seed won: the test player undid its own food or
// gloves order by tapping again while the courier was still bending down for them or putting the
// gloves on (a wish then lost the level), and tapped reptiles their owners still held in the
// desk's line; the levels asked more of the shop's one courier than its stations deliver in
// their time. Each is won within three tries; the last, hard one, as the first shop's, with the
// gems for its second chance.
TEST(LevelWinsSecondShopLater, TheTestPlayerWinsTheLevelsOfWishesReptilesAndLongLines) {
    struct Case {
        int level;  // 1-based, in the second shop
        int gems;
    };
    for (const Case c : {Case{6, 0}, Case{8, 0}, Case{10, 0}, Case{11, 0}, Case{12, 30}}) {
        SCOPED_TRACE("pet_shop_002 level " + std::to_string(c.level));
        const Outcome outcome =
            Play("pet_shop_002", c.level - 1, AutoPlayMode::Play, AutoPlayRun::kSeed, 3, c.gems);
        ASSERT_TRUE(outcome.begun);
        EXPECT_TRUE(outcome.won);
        EXPECT_LE(outcome.tries, 3);
        EXPECT_EQ(outcome.boughtSecondChance, c.gems > 0);
    }
}

// The table of wins in the README: every level of both shops from a prepared save with 30 gems
// (enough for a second chance), seeds 1 to 5, up to three tries each; each cell is the try that
// won, or "-". It plays some 360 levels, so it is not part of the suite:
//   build/play_tests --gtest_also_run_disabled_tests --gtest_filter='LevelWinsTable.*'
TEST(LevelWinsTable, DISABLED_SeedsOneToFiveOverEveryLevel) {
    std::ostringstream table;
    table << "| shop | level | seed 1 | seed 2 | seed 3 | seed 4 | seed 5 |\n|---|---|---|---|---|---|---|\n";
    for (const std::string shop : {"pet_shop_001", "pet_shop_002"}) {
        for (int level = 0; level < kLevelsPerShop; ++level) {
            table << "| " << shop << " | " << level + 1 << " |";
            for (uint64_t seed = 1; seed <= 5; ++seed) {
                const Outcome outcome = Play(shop, level, AutoPlayMode::Play, seed, 3, 30);
                table << " " << (outcome.won ? std::to_string(outcome.tries) : std::string("-")) << " |";
            }
            table << "\n";
        }
    }
    std::cout << table.str();
}
