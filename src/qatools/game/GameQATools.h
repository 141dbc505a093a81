#pragma once
// The game's own entries of the tester panel: the wallet's currencies (steppers that add or
// take coins and gems), the boosters' counts (written to the save at once) and the database
// tools of the persistence layer.
#include <memory>
#include <string>
#include <vector>

namespace QAToolsPanel {
class QAToolsRegistry;
class QAToolsCounterData;
}  // namespace QAToolsPanel

namespace Voredude::QA {

class GameQATools {
public:
    static constexpr const char* WalletCategory = "Wallet";
    // Applies `amount` to the currency (never below 0) and saves; returns the amount held, or
    // -1 when there is no save or no such currency. An amount of 0 only reads.
    static double WalletCredits(std::string currencyId, double amount);
    static constexpr const char* LivesCategory = "Lives";
    // Applies `amount` to the player's lives (kept within 0..999) and saves; returns the lives,
    // or -1 without a save. An amount of 0 only reads.
    static double LivesCredits(std::string creditId, double amount);
    static constexpr const char* LevelsCategory = "Levels";
    // Sets how many levels of a pet shop count as completed, and saves. Refused (false, an
    // error line) for a key that names no pet shop or a count outside 0..999.
    static bool SetCompletedLevels(std::string petShopKey, int levelsCompleted);
    static constexpr const char* BoostersCategory = "Boosters";
    // Adds `amount` units to the counter's booster (or spends units, never below 0) and saves;
    // returns every booster's count. With no counter it only reads.
    static std::vector<std::shared_ptr<QAToolsPanel::QAToolsCounterData>> BoosterCounters(
        std::shared_ptr<QAToolsPanel::QAToolsCounterData> counter, int amount);
    // The "Wallet" and "database" entries of the panel.
    static void Declare(QAToolsPanel::QAToolsRegistry& registry);
};

}  // namespace Voredude::QA
