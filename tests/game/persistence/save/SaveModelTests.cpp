// The save model, the core and pet-shop serializers and the serializer table, without files.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "persistence/save/CoreSaveDataSerializer.h"
#include "persistence/save/OutdatedSaveException.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/PetShopSaveDataSerializer.h"
#include "persistence/save/SaveData.h"
#include "persistence/save/SaveDataModuleSerializers.h"
#include "persistence/save/SaveDataSerializer.h"

using namespace Voredude::SaveService;
using Voredude::SaveService::Serialization::CoreSaveDao;
using Voredude::SaveService::Serialization::CoreSaveDataSerializer;

namespace {

// A fixed instant, so the tests can compare exact ticks. Its kind is UTC, which matters wherever a
// test checks the kind or adds a clock offset.
const engine::DateTime Noon(2024, 5, 1, 12, 0, 0, 0, engine::DateTimeKind::Utc);

// Minimal module with a public field. Writing value reports nothing by itself, so a test that
// wants a change event calls InvokeChanged. The class is left open because SpecialCounterModule
// derives from it.
class CounterModule : public SaveDataModule {
public:
    int value = 0;
};
// Adds no state; it exists so that a lookup by CounterModule can meet an object of a derived
// class.
class SpecialCounterModule final : public CounterModule {};

struct CounterDao {
    int Value = 0;
    static ZizivodiVuruv::Database::RecordDescriptor<CounterDao> Describe() {
        using namespace ZizivodiVuruv::Database;
        return Table<CounterDao>("CounterDao", Column("Value", &CounterDao::Value));
    }
};

// Stores a module as a single row and reads back the first row alone, so further rows would be
// ignored. An empty table gives a module whose value is 0.
class CounterSerializer final : public SaveDataModuleSerializer<CounterModule, CounterDao> {
public:
    std::unique_ptr<CounterModule> Deserialize(const std::vector<CounterDao>& daos) override {
        auto module = std::make_unique<CounterModule>();
        // front() on an empty vector is undefined, hence the check; an empty table leaves the
        // default 0.
        if (!daos.empty()) module->value = daos.front().Value;
        return module;
    }
    void Serialize(const CounterModule& module, std::vector<CounterDao>& rows) override {
        rows.push_back({module.value});
    }
};

// Handles the same module class and row type as CounterSerializer under a different class name,
// which is what makes the two collide. The bodies can stay empty because the test that uses it
// expects construction to throw before any row is converted.
class SecondCounterSerializer final : public SaveDataModuleSerializer<CounterModule, CounterDao> {
public:
    std::unique_ptr<CounterModule> Deserialize(const std::vector<CounterDao>&) override {
        return std::make_unique<CounterModule>();
    }
    void Serialize(const CounterModule&, std::vector<CounterDao>&) override {}
};

// Keeps an entry in the shared serializer table for the length of a scope. The table outlives a
// single test, so removal sits in the destructor: a failed ASSERT returns early, and a leftover
// entry would then change the counts that later tests compare. Create it before the
// SaveDataSerializer that should see the entry.
class ScopedSerializer {
public:
    explicit ScopedSerializer(SaveDataModuleSerializers::Entry entry)
        : id_(SaveDataModuleSerializers::Add(entry)) {}
    ~ScopedSerializer() { SaveDataModuleSerializers::Remove(id_); }

private:
    // The handle that Add returned, kept because Remove takes it to find the entry again.
    int id_;
};

// Builds a table entry from a serializer class: a readable name and a factory. The T is
// constructed when the factory is called, not when the entry is registered. T must be default
// constructible and derive from SaveDataModuleSerializer<>, the type through which it is owned and
// destroyed.
template <typename T>
SaveDataModuleSerializers::Entry EntryOf() {
    return {"test::" + Voredude::TypeName<T>(),
            [] { return std::unique_ptr<SaveDataModuleSerializer<>>(new T()); }};
}

}  // namespace

TEST(SaveModel, GetDataFindsTheFirstModuleThatIsOfTheClassAndChangesReachTheSave) {
    std::vector<std::unique_ptr<SaveDataModule>> modules;
    modules.push_back(std::make_unique<CoreSaveData>("", "1.0", false, engine::DateTime::MinValue));
    modules.push_back(std::make_unique<SpecialCounterModule>());
    modules.push_back(std::make_unique<CounterModule>());
    // Taken before the vector is moved into the save. Moving a unique_ptr does not move the object
    // it owns, so this pointer stays good for as long as save lives.
    auto* special = static_cast<SpecialCounterModule*>(modules[1].get());
    SaveData save(std::move(modules));

    // The derived module stands before the plain one on purpose: a lookup by exact class would
    // skip it and return modules[2], and so would one that took the last match.
    EXPECT_EQ(save.GetData<CounterModule>(), special);  // a derived class counts
    EXPECT_EQ(save.GetData<SpecialCounterModule>(), special);
    EXPECT_EQ(save.GetData<PetShopSaveData>(), nullptr);

    std::vector<SaveDataModule*> reported;
    auto subscription = save.OnChanged.Connect([&](SaveData& from, SaveDataModule& module) {
        EXPECT_EQ(&from, &save);
        reported.push_back(&module);
    });
    // Two routes to the same signal: a direct InvokeChanged and a setter that reports by itself.
    // Each must arrive once, naming the module that changed.
    special->InvokeChanged();
    save.GetData<CoreSaveData>()->SetLoginBonus(true);
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[0], special);
    EXPECT_EQ(reported[1], save.GetData<CoreSaveData>());
}

TEST(SaveModel, OnlyTheLoginBonusSetterOfTheCoreModuleReportsAChange) {
    CoreSaveData core("", "1.0", false, engine::DateTime::MinValue);
    int changes = 0;
    auto subscription = core.OnChanged.Connect([&](SaveDataModule&) { ++changes; });
    // These three stamp the save with its id and time. If they reported a change, code that stamps
    // the save in answer to a change would set itself off again.
    core.RegisterSaveInfo("id", Noon);
    core.SetId("other");
    core.SetSaveTimeUtc(Noon);
    EXPECT_EQ(changes, 0);
    core.SetLoginBonus(true);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(core.LoginBonus());
}

TEST(SaveModel, SaveTimeLocalFollowsTheClocksOffset) {
    engine::FakeClock clock(Noon, engine::TimeSpan(2, 0, 0));
    engine::ScopedClockOverride use(clock);
    CoreSaveData core("id", "1.0", false, Noon);
    // 12:00 UTC plus the clock's offset of two hours gives 14.
    EXPECT_EQ(core.SaveTimeLocal().Hour(), 14);
    EXPECT_EQ(core.SaveTimeLocal().Kind(), engine::DateTimeKind::Local);
}

TEST(CoreSaveDataSerializer, ReadsTheFirstRowAndRefusesOtherVersions) {
    struct Case {
        const char* name;
        std::vector<CoreSaveDao> rows;
        // When set, Deserialize must throw with exactly this text, and the id and loginBonus of
        // the case are not looked at.
        std::optional<std::string> outdatedMessage;  // none: the row is read
        std::string id;
        bool loginBonus;
    };
    // The two-row case gives its rows different ids and bonuses, so a mix of both rows would show.
    // The last two cases show that an empty version is refused just like an older one, whereas a
    // table without rows is accepted as a fresh core.
    const std::vector<Case> cases = {
        {"empty table", {}, std::nullopt, "", false},
        {"current row", {{"abc", "1.0", true, Noon}}, std::nullopt, "abc", true},
        {"first of two rows",
         {{"first", "1.0", false, Noon}, {"second", "1.0", true, Noon}},
         std::nullopt,
         "first",
         false},
        {"older version",
         {{"abc", "0.9", false, Noon}},
         "Current serializer version '1.0' is incompatible with saved version '0.9'",
         "",
         false},
        {"no version",
         {{"abc", "", false, Noon}},
         "Current serializer version '1.0' is incompatible with saved version ''",
         "",
         false},
    };
    CoreSaveDataSerializer serializer;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.outdatedMessage) {
            try {
                serializer.Deserialize(c.rows);
                // Reached only when Deserialize returns normally. Without it a serializer that
                // accepted the old version would pass unnoticed.
                ADD_FAILURE() << "no OutdatedSaveException";
            } catch (const OutdatedSaveException& e) {
                EXPECT_EQ(std::string(e.what()), *c.outdatedMessage);
            }
            continue;
        }
        auto core = serializer.Deserialize(c.rows);
        EXPECT_EQ(core->Id(), c.id);
        EXPECT_EQ(core->SerializationVersion(), "1.0");
        EXPECT_EQ(core->LoginBonus(), c.loginBonus);
        EXPECT_EQ(core->SaveTimeUtc().Kind(), engine::DateTimeKind::Utc);
        // With no row to take a time from, the save time is tick zero, yet its kind must still be
        // UTC.
        if (c.rows.empty()) {
            EXPECT_EQ(core->SaveTimeUtc().Ticks(), 0);
        }
    }
}

TEST(CoreSaveDataSerializer, AlwaysWritesTheCurrentVersion) {
    CoreSaveDataSerializer serializer;
    // The module carries "0.7", but the row must say "1.0": the row is written in the current
    // layout, and a row with the old number would be refused at the next load.
    CoreSaveData core("abc", "0.7", true, Noon);
    std::vector<CoreSaveDao> rows;
    serializer.Serialize(core, rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Id, "abc");
    EXPECT_EQ(rows[0].SerializationVersion, "1.0");
    EXPECT_TRUE(rows[0].LoginBonus);
    EXPECT_EQ(rows[0].SaveTimeUtc.Ticks(), Noon.Ticks());
}

TEST(SaveDataExtensions, AFreshSaveIsOneWhoseCoreHasNoId) {
    auto make = [](std::string id) {
        std::vector<std::unique_ptr<SaveDataModule>> modules;
        modules.push_back(
            std::make_unique<CoreSaveData>(std::move(id), "1.0", false, engine::DateTime::MinValue));
        return std::make_unique<SaveData>(std::move(modules));
    };
    EXPECT_TRUE(SaveDataExtensions::IsFreshSave(*make("")));
    EXPECT_FALSE(SaveDataExtensions::IsFreshSave(*make("8c2f0c2e-0000-4000-8000-000000000000")));
    // A save without any core module can't be called fresh or played, so the question throws
    // instead of returning false.
    SaveData noCore({});
    EXPECT_THROW(SaveDataExtensions::IsFreshSave(noCore), std::logic_error);
}

TEST(PetShopSaveData, ReadingANewKeyAddsTheDefaultRecordWithoutAChange) {
    engine::FakeClock clock(Noon);
    engine::ScopedClockOverride use(clock);
    PetShopSaveData module;
    int changes = 0;
    auto subscription = module.OnChanged.Connect([&](SaveDataModule&) { ++changes; });

    const auto record = module.GetData(PetShopSaveData::DefaultPetShopKey);
    EXPECT_EQ(record.PetShopKey, "pet_shop_001");
    EXPECT_EQ(record.LevelsCompleted, 0);
    EXPECT_EQ(record.CurrentExtraLevel, 0);
    EXPECT_FALSE(record.IsCompleted);
    EXPECT_FALSE(record.IsHotelEnabled);
    EXPECT_EQ(record.HotelLevel, 0);
    EXPECT_EQ(record.RescuedPetName, "PetName");
    // The timer of a new record starts at the clock's current time, which is why the test replaces
    // the clock.
    EXPECT_EQ(record.HotelClientTimerStart.Ticks(), Noon.Ticks());
    EXPECT_EQ(changes, 0);

    // One hour passes so that a record built anew would show 13:00; the unchanged noon proves that
    // the second read found the stored one.
    clock.Advance(engine::TimeSpan(1, 0, 0));
    EXPECT_EQ(module.GetData("pet_shop_001").HotelClientTimerStart.Ticks(),
              Noon.Ticks());  // kept, not remade
}

TEST(PetShopSaveData, SettersNeedARecordChangeItAndReportOnce) {
    engine::LogCapture log;
    PetShopSaveData module;
    // Both signals write into one list, so the test checks their order relative to each other as
    // well as their number.
    std::vector<std::string> events;
    auto changed = module.OnChanged.Connect([&](SaveDataModule&) { events.push_back("changed"); });
    auto level = module.OnHotelLevelChanged.Connect(
        [&](int value) { events.push_back("level " + std::to_string(value)); });

    // No record exists for this key yet. A setter does not create one: it logs an error and
    // reports nothing.
    module.SetHotelActive("pet_shop_002");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Couldn't find data for pet shop 'pet_shop_002'"));
    EXPECT_TRUE(events.empty());

    // Reading the key creates the record that the setters below need.
    module.GetData("pet_shop_002");
    module.SetHotelActive("pet_shop_002");
    module.SetHotelLevel("pet_shop_002", 4);
    module.SetLevelsCompleted("pet_shop_002", 9, 2, true);
    module.SetRescuedPetName("pet_shop_002", "Biscuit");
    module.SetHotelClientSpawnStartTime("pet_shop_002", Noon);
    // Five setters give five "changed" entries. SetHotelLevel adds "level 4" just before its own,
    // making six in all.
    EXPECT_EQ(events,
              (std::vector<std::string>{"changed", "level 4", "changed", "changed", "changed", "changed"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "'pet_shop_002' enabling hotel"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "'pet_shop_002' upgrading hotel level"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                             "'pet_shop_002' client spawn timer set to (05/01/2024 12:00:00)"));

    const auto record = module.GetData("pet_shop_002");
    EXPECT_TRUE(record.IsHotelEnabled);
    EXPECT_EQ(record.HotelLevel, 4);
    EXPECT_EQ(record.LevelsCompleted, 9);
    EXPECT_EQ(record.CurrentExtraLevel, 2);
    EXPECT_TRUE(record.IsCompleted);
    EXPECT_EQ(record.RescuedPetName, "Biscuit");
}

TEST(PetShopSaveDataSerializer, WritesEveryRecordInTheOrderTheKeysWereAddedAndReadsThemBack) {
    PetShopSaveDataSerializer serializer;
    PetShopSaveData module;
    // The higher key is added first, so sorting by key would swap the rows and fail the checks
    // below.
    module.GetData("pet_shop_003");
    module.GetData("pet_shop_001");
    module.SetLevelsCompleted("pet_shop_001", 5, 1, false);

    std::vector<PetShopDao> rows;
    serializer.Serialize(module, rows);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].PetShopKey, "pet_shop_003");  // only read, still written
    EXPECT_EQ(rows[1].PetShopKey, "pet_shop_001");
    EXPECT_EQ(rows[1].LevelsCompleted, 5);

    auto back = serializer.Deserialize(rows);
    std::vector<PetShopSaveData::Data> records;
    back->GetAllData(records);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].PetShopKey, "pet_shop_003");
    EXPECT_EQ(records[1].LevelsCompleted, 5);
    EXPECT_EQ(records[1].HotelClientTimerStart.Kind(), engine::DateTimeKind::Utc);

    std::vector<PetShopDao> none;
    // Loading an empty table must not invent a default record, or the next save would write a row
    // for a shop nobody asked for.
    serializer.Serialize(*serializer.Deserialize({}), none);
    EXPECT_TRUE(none.empty());
}

TEST(SaveDataSerializer, ListsItsOwnSerializersFirstThenTheRegisteredOnes) {
    // Registered before the serializer is constructed and after the entries of the linked
    // subsystems, so it should come last in the list.
    ScopedSerializer counter(EntryOf<CounterSerializer>());
    SaveDataSerializer serializer;
    const auto& all = serializer.Serializers();
    // The modules of other subsystems linked into this program are registered too, before it.
    ASSERT_EQ(all.size(), 2u + SaveDataModuleSerializers::All().size());
    EXPECT_EQ(all[0]->DataType(), std::type_index(typeid(CoreSaveData)));
    EXPECT_EQ(all[1]->DataType(), std::type_index(typeid(PetShopSaveData)));
    EXPECT_EQ(all.back()->DataType(), std::type_index(typeid(CounterModule)));
}

// The entries differ in name and serializer class, so the clash can only be found through the
// module class both of them handle.
TEST(SaveDataSerializer, RefusesTwoSerializersForOneModuleClass) {
    ScopedSerializer first(EntryOf<CounterSerializer>());
    ScopedSerializer second(EntryOf<SecondCounterSerializer>());
    EXPECT_THROW(SaveDataSerializer(), std::logic_error);
}

TEST(SaveDataSerializer, SkipsASerializerThatCannotBeMadeWithTheErrorLine) {
    engine::LogCapture log;
    // The return type is spelled out because a lambda that only throws would be deduced as
    // returning void, which does not fit the factory's type.
    ScopedSerializer broken({"test::Broken", []() -> std::unique_ptr<SaveDataModuleSerializer<>> {
                                 throw std::runtime_error("no");
                             }});
    SaveDataSerializer serializer;
    // All() still counts the broken entry, so one is taken off. With three registered entries, for
    // example, the list holds 2 + 3 - 1 = 4. A factory that fails costs only its own module,
    // unlike a duplicate class, which stops construction.
    EXPECT_EQ(serializer.Serializers().size(), 2u + SaveDataModuleSerializers::All().size() - 1);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error,
                     "Failed to setup serializer 'test::Broken'. Make sure it has a default parameterless "
                     "constructor\n"));
}
