#pragma once
// The tester panel's "database" entries: buttons that clear data or swap snapshots, and the
// snapshot slot labels. Every destructive entry closes the database connections first and quits
// the application afterwards, so the next start opens the changed files from scratch.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/TaskFwd.h"

namespace ZizivodiVuruv::Database {

struct QaToolEntry {
    enum class Kind { Button, Label };
    std::string name;  // e.g. "QaToolsSave1"
    Kind kind = Kind::Button;
    std::string text;  // a button's text (labels ask `label`)
    engine::Color colour;
    float refreshPeriod = 0;                           // labels only
    std::function<void()> action;                      // buttons
    std::function<engine::Task<std::string>()> label;  // labels
};

class DatabaseQATools {
public:
    static constexpr const char* Category = "database";
    static constexpr int SnapshotSlots = 5;

    static void CloseAllDbConnections();
    static void QuitApplication();

    static void ClearDbQaTool();
    static void ClearPreferencesQaTool();
    static void ClearPersistentDataQaTool();
    static engine::Task<std::string> SnapshotQAToolsLabel(int snapshotIndex);
    static void SaveSnapshotQaTool(int snapshotIndex);
    static void ClearSnapshotQaTool(int snapshotIndex);
    static void LoadSnapshotQaTool(int snapshotIndex);

    // The registration table of the category, in panel order: the three clear buttons, then per
    // slot its label, save, clear and load entries.
    static std::vector<QaToolEntry> Entries();
};

}  // namespace ZizivodiVuruv::Database
