// The audio settings and the chosen language survive a restart in their database files.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/persistence/PersistenceTestSupport.h"
#include "persistence/DatabaseProvider.h"
#include "ui/framework/audio/DatabaseAudioSettingsStore.h"
#include "ui/framework/localization/roduvo/DatabaseLanguageStore.h"

using namespace ZizivodiVuruv;
using persistence_test::ScopedVersions;
using persistence_test::TempFolder;

namespace {

// Runs the engine until the task completes and moves the result out, so a task can be used here
// only once. It takes a reference because the caller's variable must keep the task alive while
// frames run.
template <typename T>
T RunToEnd(engine::Engine& engine, engine::Task<T>& task) {
    EXPECT_TRUE(engine.RunUntil([&] { return task.IsCompleted(); }, 200));
    return std::move(task.Result());
}

}  // namespace

TEST(SettingsStores, AudioRowsAndLanguageSurviveAReopen) {
    TempFolder folder;
    ScopedVersions versions({"1.4.1", {{"Application", "1.4.1"}}});
    auto gameData = folder.File("GameData.db");
    auto language = folder.File("LocalizationDB.db");
    {
        engine::Engine engine;
        Database::DatabaseProvider games("GameData.db", gameData, Database::DataMigrationOptions::Update,
                                         false);
        Database::DatabaseProvider languages("LocalizationDB.db", language,
                                             Database::DataMigrationOptions::Update, false);
        // One task waits for both providers in turn, so a single wait covers them. GetDatabase is
        // called only after both are ready.
        auto ready = engine::RunHeld([&]() -> engine::Task<> {
            co_await games.Initialized();
            co_await languages.Initialized();
        });
        engine.RunUntil([&] { return ready.IsCompleted(); }, 200);
        auto audioTask = Persistence::DatabaseAudioSettingsStore::Create(games.GetDatabase(false));
        auto audio = RunToEnd(engine, audioTask);
        // The file is new, so there is no row yet; what is found after the reopen can only come
        // from the insert below.
        EXPECT_FALSE(audio->GetAudioDAO("Music"));
        audio->InsertData({"Music", false, 0.25f, 0.75f});
        EXPECT_FLOAT_EQ(audio->GetAudioDAO("Music")->Volume, 0.25f);  // served at once

        auto langTask = RoduvoLocalization::UI::DatabaseLanguageStore::Create(languages.GetDatabase(false));
        auto lang = RunToEnd(engine, langTask);
        lang->InsertData({RoduvoLocalization::UI::DatabaseInstance::Main, "fr"});
        // The second insert has the same key, so it replaces "fr" instead of adding a row: one row
        // is left, holding "en".
        lang->InsertData({RoduvoLocalization::UI::DatabaseInstance::Main, "en"});
        EXPECT_EQ(lang->ReadAll().size(), 1u);
        // The reads above are answered before the writes have run, so they say nothing about the
        // file. Only the reopen shows what was stored.
        engine.RunFrames(10);  // the queued writes run
    }
    // A new engine, new providers and new stores: nothing is carried over in memory, so the values
    // below come from the files.
    engine::Engine engine;
    Database::DatabaseProvider games("GameData.db", gameData, Database::DataMigrationOptions::Update, false);
    Database::DatabaseProvider languages("LocalizationDB.db", language,
                                         Database::DataMigrationOptions::Update, false);
    auto ready = engine::RunHeld([&]() -> engine::Task<> {
        co_await games.Initialized();
        co_await languages.Initialized();
    });
    engine.RunUntil([&] { return ready.IsCompleted(); }, 200);
    auto audioTask = Persistence::DatabaseAudioSettingsStore::Create(games.GetDatabase(false));
    auto audio = RunToEnd(engine, audioTask);
    auto music = audio->GetAudioDAO("Music");
    // Checked with an ASSERT because the next lines dereference it.
    ASSERT_TRUE(music);
    EXPECT_FALSE(music->IsEnabled);
    EXPECT_FLOAT_EQ(music->PreviousVolume, 0.75f);
    auto langTask = RoduvoLocalization::UI::DatabaseLanguageStore::Create(languages.GetDatabase(false));
    auto lang = RunToEnd(engine, langTask);
    ASSERT_EQ(lang->ReadAll().size(), 1u);
    EXPECT_EQ(lang->ReadAll()[0].CurrentLanguage, "en");
}
