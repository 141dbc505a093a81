/*
 * Provides the test menu's actions for wiping saved data and for saving, clearing and loading
 * numbered snapshots. Entries() describes the buttons and labels and binds each to a function
 * here, while DatabaseTools does the file work. Actions that replace or delete live data first
 * close the open connections and end by quitting, because the running game still holds closed
 * databases and state read from the old data.
 */
#include "persistence/DatabaseQATools.h"

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/TypeName.h"
#include "persistence/DatabaseTools.h"
#include "persistence/SQLDatabase.h"

namespace ZizivodiVuruv::Database {

void DatabaseQATools::CloseAllDbConnections() {
    // Databases already closed are skipped, so calling this again does no harm.
    for (SQLDatabase* database : DatabaseTools::InstancedDatabases()) {
        if (database->IsOpen()) database->CloseConnection();
    }
}

void DatabaseQATools::QuitApplication() {
    // Without a current engine there is nothing to quit and the call does nothing.
    if (auto* engine = engine::Engine::Current()) engine->Quit();
}

// The order matters: connections are closed before the files are touched, so no open connection
// keeps using a database that is being cleared.
void DatabaseQATools::ClearDbQaTool() {
    CloseAllDbConnections();
    DatabaseTools::ClearDB();
    QuitApplication();
}

void DatabaseQATools::ClearPreferencesQaTool() {
    CloseAllDbConnections();
    DatabaseTools::ClearPreferences();
    QuitApplication();
}

void DatabaseQATools::ClearPersistentDataQaTool() {
    CloseAllDbConnections();
    DatabaseTools::ClearPreferences();
    DatabaseTools::ClearPersistentFiles();
    QuitApplication();
}

// A slot counts as full when its directory exists; the contents are not checked. The text is ready
// at once, so the task returned is already complete.
engine::Task<std::string> DatabaseQATools::SnapshotQAToolsLabel(int snapshotIndex) {
    const bool full = std::filesystem::is_directory(DatabaseTools::GetSnapshotPath(snapshotIndex));
    return engine::FromResult(engine::Format(
        full ? "snapshot {0}\n<color=\"green\">OK</color>" : "snapshot {0}\n<color=\"red\">EMPTY</color>",
        snapshotIndex));
}

// Unlike loading, saving neither closes the connections nor quits, so the game goes on afterwards.
void DatabaseQATools::SaveSnapshotQaTool(int snapshotIndex) {
    DatabaseTools::SaveSnapshot(snapshotIndex);
}

void DatabaseQATools::ClearSnapshotQaTool(int snapshotIndex) {
    // Clearing an empty slot is silently ignored, whereas loading one logs an error.
    if (std::filesystem::is_directory(DatabaseTools::GetSnapshotPath(snapshotIndex))) {
        DatabaseTools::ClearSnapshot(snapshotIndex);
    }
}

void DatabaseQATools::LoadSnapshotQaTool(int snapshotIndex) {
    // Checked before anything is closed: an empty slot leaves the game running as it was.
    if (!std::filesystem::is_directory(DatabaseTools::GetSnapshotPath(snapshotIndex))) {
        engine::Log::Error(engine::Format("There is no snapshot {0} to load", snapshotIndex));
        return;
    }
    CloseAllDbConnections();
    DatabaseTools::LoadSnapshot(snapshotIndex);
    QuitApplication();
}

// Builds three clearing buttons, then a label and Save, Clear and Load buttons for each slot.
// Buttons carry an action and leave the last member empty; labels do the reverse, with their text
// supplied by a function.
std::vector<QaToolEntry> DatabaseQATools::Entries() {
    using Kind = QaToolEntry::Kind;
    std::vector<QaToolEntry> entries;
    entries.push_back({"ClearDbQaTool", Kind::Button, "clear databases", {1, 1, 1}, 0, &ClearDbQaTool, {}});
    entries.push_back({"ClearPreferencesQaTool",
                       Kind::Button,
                       "clear " + engine::ShortTypeName(typeid(engine::Preferences)),
                       {1, 1, 1},
                       0,
                       &ClearPreferencesQaTool,
                       {}});
    entries.push_back({"ClearPersistentDataQaTool",
                       Kind::Button,
                       "clear All Persistent Data",
                       {1, 0.46f, 0.46f},
                       0,
                       &ClearPersistentDataQaTool,
                       {}});
    // Slots count from 1, and the number ends each entry's name, keeping names distinct: slot 2
    // gives "QaToolsLabel2", "QaToolsSave2", "QaToolsClear2" and "QaToolsLoad2". The lambdas
    // capture n by value because they run after the loop variable is gone.
    for (int n = 1; n <= SnapshotSlots; ++n) {
        const std::string suffix = std::to_string(n);
        entries.push_back({"QaToolsLabel" + suffix, Kind::Label, "", {0, 0.24f, 0.5f, 0.9f}, 0.03f, {}, [n] {
                               return SnapshotQAToolsLabel(n);
                           }});
        entries.push_back({"QaToolsSave" + suffix,
                           Kind::Button,
                           "Save " + suffix,
                           {0.88f, 1, 0.76f},
                           0,
                           [n] { SaveSnapshotQaTool(n); },
                           {}});
        entries.push_back({"QaToolsClear" + suffix,
                           Kind::Button,
                           "Clear " + suffix,
                           {1, 0.86f, 0.86f},
                           0,
                           [n] { ClearSnapshotQaTool(n); },
                           {}});
        entries.push_back({"QaToolsLoad" + suffix,
                           Kind::Button,
                           "Load " + suffix + "\n(And quit)",
                           {1, 1, 1},
                           0,
                           [n] { LoadSnapshotQaTool(n); },
                           {}});
    }
    return entries;
}

}  // namespace ZizivodiVuruv::Database
