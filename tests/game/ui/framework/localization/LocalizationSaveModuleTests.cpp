// The chosen locale as a module of the real save: written at once to "SaveData.db" and restored
// by the next start, through the save service the way start-up wires it.
#include <gtest/gtest.h>

#include "game/persistence/save/SaveTestSupport.h"
#include "persistence/save/CoreSaveData.h"
#include "persistence/save/SaveConflictResolver.h"
#include "persistence/save/SaveDataModuleSerializers.h"
#include "persistence/save/SaveService.h"
#include "services/storage/StorageService.h"
#include "ui/framework/localization/LocalizationSaveData.h"
#include "ui/framework/localization/LocalizationService.h"

using namespace Voredude::Localization;
using Voredude::SaveService::SaveDataModuleSerializers;
using Voredude::SaveService::SaveService;

namespace {

struct BootedSave {
    explicit BootedSave(save_test::SaveHarness& harness, engine::localization::LocalizationSettings& package)
        : save(harness.Provider(), std::make_unique<Voredude::SaveService::SaveConflictResolver>(), storage),
          texts(package, [this]() -> LocalizationSaveData* {
              auto* data = save.SaveData();
              return data ? data->GetData<LocalizationSaveData>() : nullptr;
          }) {
        auto setup = save.SetupAsync();
        harness.Await(setup);
        auto textSetup = texts.Setup();
        harness.Await(textSetup);
    }
    Voredude::Storage::StorageService storage;
    SaveService save;
    LocalizationService texts;
};

}  // namespace

TEST(LocalizationSaveModule, TheChosenLocaleIsSavedAtOnceAndRestoredByTheNextStart) {
    const int registration = SaveDataModuleSerializers::Add<LocalizationSaveDataSerializer>();
    {
        save_test::SaveHarness harness;
        engine::localization::LocalizationSettings package;
        package.AddLocale({"en", "English"});
        package.AddLocale({"pt", "Português"});
        package.SetFallbackLocale("en");
        package.AddTableCsv("Common", "Key,en,pt\nboss,Boss,Chefe\n");
        package.SetSelectedLocale(package.GetLocale("en"));
        {
            BootedSave first(harness, package);
            ASSERT_NE(first.save.SaveData()->GetData<LocalizationSaveData>(), nullptr);
            harness.Drain();
            // Loaded and written back: one row, no locale chosen yet, and the save still fresh.
            auto rows = save_test::ReadTable<LocalizationDao>(harness.SaveFile());
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(rows[0].LocaleCode, "");

            first.texts.ChangeLocale(package.GetLocale("pt"));
            harness.Drain();
            rows = save_test::ReadTable<LocalizationDao>(harness.SaveFile());
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(rows[0].LocaleCode, "pt");
            // A change of the module stamps the save like any other.
            EXPECT_FALSE(first.save.SaveData()->GetData<Voredude::SaveService::CoreSaveData>()->Id().empty());
        }
        package.SetSelectedLocale(package.GetLocale("en"));
        harness.Reopen();
        BootedSave second(harness, package);
        EXPECT_EQ(package.SelectedLocale()->code, "pt");
    }
    SaveDataModuleSerializers::Remove(registration);
}
