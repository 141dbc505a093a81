// Every sound a level asks for by name is in the shipped sound library, and every variant of it
// can be loaded: the names the level code holds, and the names it reads from its designer data
// (station views, task feedback, each pet look's grunts). A renamed or dropped library entry,
// or a data file naming a sound that does not exist, fails here instead of going silent.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/BundleResources.h"
#include "engine/audio/AudioClipStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Task.h"
#include "game/level/scene/ShippedLevelContent.h"
#include "level/rules/pets/PetBreed.h"
#include "ui/framework/audio/SoundLibrary.h"
#include "ui/framework/audio/SoundNames.h"
#include "ui/level/views/pets/PetSoundEffects.h"
#include "ui/level/views/workstations/GameplayTaskFeedbackData.h"
#include "ui/level/views/workstations/StationViewData.h"

namespace {

using namespace Voredude::Gameplay;
using ZizivodiVuruv::SoundNames;
using ZizivodiVuruv::AssetBundleSimplified::BundleResources;
using ZizivodiVuruv::Configs::SoundLibrary;

// One request for a sound. Both tests turn their sources into lists of these, so code constants
// and data fields go through the same check; `where` only labels a failure and plays no part in
// the lookup.
struct Wanted {
    std::string where;  // who asks for it
    std::string name;
};

class LevelSoundNames : public ::testing::Test {
protected:
    // Runs anew for each test, as the fixture object does. If an ASSERT here fails, the test body
    // is skipped but TearDown still runs, so the level content loaded first is unloaded either
    // way.
    void SetUp() override {
        level_scene_test::LoadShippedLevelContent();
        auto load = SoundLibrary::LoadAsync(SoundLibrary::Address, &store);
        // The load is asynchronous, so the engine has to be run until it completes. The ASSERT
        // leaves SetUp on a timeout, before Result() is asked of an unfinished load.
        ASSERT_TRUE(eng.RunUntil([&] { return load.IsCompleted(); }, 30));
        library = load.Result();
        // Check dereferences the library without a test of its own and relies on this one.
        ASSERT_NE(library, nullptr);
    }
    void TearDown() override { level_scene_test::UnloadShippedLevelContent(); }

    // Empty when the library has the sound and loads each of its variants, else what is wrong.
    std::string Check(const std::string& name) {
        const auto* entry = library->FindEntry(name);
        if (!entry) return "no entry";
        // Without this case the loop below would run zero times and an entry with nothing to play
        // would count as good.
        if (entry->SoundClipsNames.empty()) return "an entry without variants";
        for (const auto& clip : entry->SoundClipsNames) {
            // Variants are stored without their bundle: bundle "a" and clip "b" give the address
            // "a/b".
            const std::string address = entry->BundleName + "/" + clip;
            try {
                // Each clip is released as soon as it has loaded, since only the success of the
                // load matters. If Load throws, Release is not reached.
                store.Release(store.Load(address));
            } catch (const std::exception& e) {
                // The first variant that fails ends the check, so later variants of the same sound
                // are not reported in that run.
                return "a variant that cannot be loaded: " + std::string(e.what());
            }
        }
        return {};
    }
    // Uses EXPECT throughout, so one bad name does not hide the others in the list.
    void ExpectAllInTheLibrary(const std::vector<Wanted>& wanted) {
        for (const auto& w : wanted) {
            // The trace lasts for one pass of the loop, so a failure carries the label of its own
            // request.
            SCOPED_TRACE(w.where);
            EXPECT_NE(w.name, "") << "asks for a sound without a name";
            EXPECT_EQ(Check(w.name), "") << "'" << w.name << "'";
        }
    }

    // Members are destroyed in reverse order: library, then store, then engine. TearDown comes
    // before all three.
    engine::Engine eng;
    engine::AudioClipStore store;
    std::shared_ptr<SoundLibrary> library;
};

// The list is kept by hand: a sound newly played by level code is covered only once it has a row
// here.
TEST_F(LevelSoundNames, TheNamesTheLevelCodePlaysAreInTheLibrary) {
    ExpectAllInTheLibrary({
        {"level music, normal", SoundNames::MUSIC_GAMEPLAY_NORMAL},
        {"level music, ending by time", SoundNames::MUSIC_GAMEPLAY_FAST},
        {"won level", SoundNames::MUSIC_WIN_FANFARE},
        {"lost level", SoundNames::MUSIC_LOSE},
        {"level start popup", SoundNames::STARTGAMEPLAYPOPUP},
        {"timer", SoundNames::TIMER_TICK},
        {"courier's take and drop button", SoundNames::CLICK_TAKEDROPBUTTON},
        {"coins paid", SoundNames::COIN},
        {"pet returned to its owner", SoundNames::TASK_RETURNEDPET},
        {"check-in requested", SoundNames::TASK_AVAILABLE},
        {"check-in finished", SoundNames::TASK_ACCEPT},
        {"action blocked", SoundNames::TASK_BLOCKED},
        {"service finished", SoundNames::TASK_FINISHED},
        {"client lost", SoundNames::TASK_LOST},
        {"courier grabs", SoundNames::COURIER_GRAB},
        {"courier releases", SoundNames::COURIER_RELEASE},
    });
}

TEST_F(LevelSoundNames, TheNamesTheLevelDataGivesAreInTheLibrary) {
    std::vector<Wanted> wanted;
    const auto& station = Workstations::View::StationViewData::Default();
    // Each field is paired with its own name as text, so a failure reads like
    // "StationViewData.json showerSound".
    for (const auto& [field, name] : std::vector<std::pair<const char*, std::string>>{
             {"cleanedSound", station.cleanedSound},
             {"estheticsSound", station.estheticsSound},
             {"showerSound", station.showerSound},
             {"dryerSound", station.dryerSound},
             {"surgerySound", station.surgerySound},
             {"terrariumOpeningSound", station.terrariumOpeningSound},
             {"terrariumClosingSound", station.terrariumClosingSound},
             {"lockerCabinetSound", station.lockerCabinetSound},
             {"lockerGlovesSound", station.lockerGlovesSound},
             {"playPenSound", station.playPenSound},
             {"counterSound", station.counterSound},
             {"cushionSound", station.cushionSound},
             {"cushionFilledSound", station.cushionFilledSound},
         })
        wanted.push_back({std::string("StationViewData.json ") + field, name});

    const auto& feedback = Workstations::View::GameplayTaskFeedbackData::Default().Records();
    // An empty table would add no requests and pass unnoticed. EXPECT lets the station and pet
    // names still be checked.
    EXPECT_FALSE(feedback.empty()) << "GameplayTaskFeedbackData.json gave no records";
    for (const auto& record : feedback)
        wanted.push_back(
            {std::string("GameplayTaskFeedbackData.json ") + record.Task.name(), record.SoundName});

    // Every look of every shipped breed names its grunts' record.
    auto breeds = BundleResources::LoadAllAssets<Pets::PetBreed>("pet-breeds");
    // Stops the test here, so in that case the station and feedback names gathered above are not
    // checked either.
    ASSERT_FALSE(breeds.empty());
    for (const auto& breed : breeds) {
        for (const auto& look : breed->PetAppearances()) {
            const std::string where = breed->BreedName() + " look " + look.Id;
            const auto* grunts = Pets::View::PetSoundData::Find(look.SoundData);
            EXPECT_NE(grunts, nullptr) << where << " names the grunts '" << look.SoundData
                                       << "', which PetSoundData.json does not hold";
            // EXPECT does not stop the test, so a missing record must be skipped before its names
            // are read; the remaining looks are still gathered.
            if (!grunts) continue;
            // Four moods per look: a breed with three looks, all with records, adds 12 requests.
            // Looks that share a record repeat its names, which only repeats the check.
            wanted.push_back({where + " idle", grunts->IdleSoundName()});
            wanted.push_back({where + " happy", grunts->HappySoundName()});
            wanted.push_back({where + " sad", grunts->SadSoundName()});
            wanted.push_back({where + " angry", grunts->AngrySoundName()});
        }
    }
    ExpectAllInTheLibrary(wanted);
}

}  // namespace
