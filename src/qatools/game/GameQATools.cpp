/*
 * Gives testers operations that change the player's wallet, lives, pet shop progress and boosters
 * in the save. The operations share one path: fetch the save service, take the needed record from
 * its data, limit or check the input, change the record and call Save. They keep no state of their
 * own, so a call works on whatever save is current. Declare binds them to panel controls and adds
 * the database tools' entries as buttons and labels.
 */
#include "qatools/game/GameQATools.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/GameServices.h"
#include "economy/boosters/Booster.h"
#include "economy/boosters/BoosterSaveData.h"
#include "economy/currencies/CurrencyLocation.h"
#include "economy/currencies/CurrencyProvider.h"
#include "economy/currencies/CurrencySaveData.h"
#include "engine/core/Log.h"
#include "idle/save/IdleSaveData.h"
#include "persistence/DatabaseQATools.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveData.h"
#include "qatools/panel/QAToolsAttributes.h"
#include "qatools/panel/QAToolsBinders.h"

namespace Voredude::QA {

// Adds amount to the currency and returns what is then held, or -1 when the wallet or the currency
// is missing. An amount of zero, or one that is not finite, only reads the balance.
double GameQATools::WalletCredits(std::string currencyId, double amount) {
    auto* service = ServiceLocator::GameServices::GetService<SaveService::ISaveService>();
    auto* save = service ? service->SaveData() : nullptr;
    auto* wallet = save ? save->GetData<Currencies::CurrencySaveData>() : nullptr;
    const auto* currency = Currencies::CurrencyProvider::Find(currencyId);
    if (!wallet || !currency) {
        engine::Log::Error("[QATools] No wallet or no currency '" + currencyId + "' to change");
        return -1;
    }
    const double held = wallet->GetAmount(currency);
    if (std::isfinite(amount) && amount != 0) {
        // Never below zero, never past what the wallet can hold.
        const double limit = static_cast<double>(Currencies::CurrencySaveData::MaxAmount);
        // Fractions are dropped before adding, then the sum is limited: with 30 held, -50.7
        // becomes -50, the target is 0 and the delta is -30.
        const double target = std::clamp(held + std::trunc(amount), 0.0, limit);
        const auto delta = static_cast<int64_t>(target - held);
        // At a limit nothing changes, so no wallet entry is made and the save is not written.
        if (delta != 0) {
            wallet->Add(currency, delta, Currencies::CurrencyLocation::QaTools);
            service->Save();
        }
    }
    return wallet->GetAmount(currency);
}

// Has the same shape as WalletCredits so that the same kind of button can drive it; the id is
// ignored. It returns the lives after the change, or -1 without a save.
double GameQATools::LivesCredits(std::string, double amount) {
    auto* service = ServiceLocator::GameServices::GetService<SaveService::ISaveService>();
    auto* save = service ? service->SaveData() : nullptr;
    auto* idle = save ? save->GetData<Idle::Save::IdleSaveData>() : nullptr;
    if (!idle) {
        engine::Log::Error("[QATools] No save holds the player's lives");
        return -1;
    }
    if (std::isfinite(amount) && amount != 0) {
        // Keeps lives within 0 to 999 after dropping the fraction: 5 lives and 2.9 give 7.
        const auto lives = static_cast<int32_t>(std::clamp(idle->Lives() + std::trunc(amount), 0.0, 999.0));
        if (lives != idle->Lives()) {
            idle->SetLives(lives);
            service->Save();
        }
    }
    return idle->Lives();
}

// Sets the count for one pet shop and saves. It returns false, with a logged reason and the save
// unchanged, when the key or the count is refused.
bool GameQATools::SetCompletedLevels(std::string petShopKey, int levelsCompleted) {
    auto* service = ServiceLocator::GameServices::GetService<SaveService::ISaveService>();
    auto* save = service ? service->SaveData() : nullptr;
    auto* shops = save ? save->GetData<SaveService::PetShopSaveData>() : nullptr;
    if (!shops) {
        engine::Log::Error("[QATools] No save holds the pet shops' progress");
        return false;
    }
    // Only a pet shop's key makes a record: anything else would leave a stray row in the save.
    std::vector<SaveService::PetShopSaveData::Data> all;
    shops->GetAllData(all);
    const bool known =
        std::any_of(all.begin(), all.end(), [&](const auto& d) { return d.PetShopKey == petShopKey; });
    // Accepts the 9 characters "pet_shop_" plus three digits, such as "pet_shop_007", so a shop
    // without a record yet can be set. The length is tested first, which keeps the offset of 9
    // within the string.
    const bool shaped =
        petShopKey.size() == 12 && petShopKey.rfind("pet_shop_", 0) == 0 &&
        std::all_of(petShopKey.begin() + 9, petShopKey.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!known && !shaped) {
        engine::Log::Error("[QATools] '" + petShopKey + "' is no pet shop");
        return false;
    }
    if (levelsCompleted < 0 || levelsCompleted > 999) {
        engine::Log::Error("[QATools] " + std::to_string(levelsCompleted) +
                           " completed levels is out of range");
        return false;
    }
    // Read first because the setter takes all the values together; the extra level and completed
    // flag are passed back as they were.
    const auto record = shops->GetData(petShopKey);
    shops->SetLevelsCompleted(petShopKey, levelsCompleted, record.CurrentExtraLevel, record.IsCompleted);
    service->Save();
    return true;
}

// Both changes and lists: a null counter or an amount of zero only lists. The result is built
// after the change, so it shows the new amounts, and it is empty when there is no booster data.
std::vector<std::shared_ptr<QAToolsPanel::QAToolsCounterData>> GameQATools::BoosterCounters(
    std::shared_ptr<QAToolsPanel::QAToolsCounterData> counter, int amount) {
    auto* service = ServiceLocator::GameServices::GetService<SaveService::ISaveService>();
    auto* save = service ? service->SaveData() : nullptr;
    auto* boosters = save ? save->GetData<Boosters::Save::BoosterSaveData>() : nullptr;
    std::vector<std::shared_ptr<QAToolsPanel::QAToolsCounterData>> counters;
    if (!boosters) return counters;
    if (counter && amount != 0) {
        // An unknown ID changes nothing and saves nothing, but the list is still returned.
        if (auto* booster = boosters->GetBooster(counter->ID)) {
            // Increases go in one step and decreases one at a time, stopping at zero: -5 on a
            // booster with 3 left makes three decreases.
            if (amount > 0)
                booster->IncreaseAmount(amount);
            else
                for (int i = 0; i < -amount && booster->Amount() > 0; ++i) booster->DecreaseAmount();
            service->Save();
        }
    }
    for (auto* booster : boosters->Boosters())
        if (booster)
            counters.push_back(std::make_shared<QAToolsPanel::QAToolsCounterData>(
                booster->ID(), booster->ID(), booster->Amount()));
    return counters;
}

void GameQATools::Declare(QAToolsPanel::QAToolsRegistry& r) {
    using namespace QAToolsPanel;
    // One operation serves both currencies; the buttons differ only in CreditId.
    auto wallet = MakeOperation("GameQATools.WalletCredits", &GameQATools::WalletCredits);
    for (const char* id : {"coins", "gems"}) {
        QAToolsCreditsButtonAttribute d;
        d.category = GameQATools::WalletCategory;
        d.CreditId = id;
        d.UpdateFrequency = 0.5f;
        r.Declare(wallet, d);
    }
    QAToolsCreditsButtonAttribute lives;
    lives.category = LivesCategory;
    lives.CreditId = "lives";
    lives.UpdateFrequency = 0.5f;
    r.Declare(MakeOperation("GameQATools.LivesCredits", &GameQATools::LivesCredits), lives);
    QAToolsInputText levels;
    levels.category = LevelsCategory;
    levels.name = "Set completed levels (pet shop, count)";
    levels.color = engine::Color(1, 0.9f, 0.6f, 1);
    r.Declare(MakeOperation("GameQATools.SetCompletedLevels", &GameQATools::SetCompletedLevels), levels);
    QAToolsCounterListAttribute boosters;
    boosters.category = BoostersCategory;
    r.Declare(MakeOperation("GameQATools.BoosterCounters", &GameQATools::BoosterCounters), boosters);
    using ZizivodiVuruv::Database::DatabaseQATools;
    using ZizivodiVuruv::Database::QaToolEntry;
    for (const auto& entry : DatabaseQATools::Entries()) {
        if (entry.kind == QaToolEntry::Kind::Button) {
            // Copied so that the lambda owns the action; the operation is used long after this
            // loop's reference has ended.
            auto action = entry.action;
            auto op = std::make_shared<QAOperation>(entry.name, std::vector<std::string>{},
                                                    [action](std::span<const QAValue>) {
                                                        action();
                                                        return QAResult{};
                                                    });
            QAToolsButtonAttribute d;
            d.category = DatabaseQATools::Category;
            d.ButtonName = entry.text;
            d.ColorR = entry.colour.r;
            d.ColorG = entry.colour.g;
            d.ColorB = entry.colour.b;
            r.Declare(op, d);
        } else {
            // The lambda keeps the function rather than its text, so the label is worked out anew
            // whenever the operation runs.
            auto label = entry.label;
            auto op = std::make_shared<QAOperation>(entry.name, std::vector<std::string>{},
                                                    [label](std::span<const QAValue>) {
                                                        QAResult result;
                                                        result.text.emplace(label());
                                                        return result;
                                                    });
            QAToolsLabel d;
            d.category = DatabaseQATools::Category;
            d.Color = entry.colour;
            // The refresh interval comes from the entry itself, unlike the fixed 0.5 of the credit
            // buttons above.
            d.UpdateFrequency = entry.refreshPeriod;
            r.Declare(op, d);
        }
    }
}

}  // namespace Voredude::QA
