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
#include "persistence/DatabaseQATools.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/SaveData.h"
#include "qatools/panel/QAToolsAttributes.h"
#include "qatools/panel/QAToolsBinders.h"

namespace Voredude::QA {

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
        const double limit = static_cast<double>(std::numeric_limits<int32_t>::max());
        const double target = std::clamp(held + std::trunc(amount), 0.0, limit);
        const auto delta = static_cast<int32_t>(target - held);
        if (delta != 0) {
            wallet->Add(currency, delta, Currencies::CurrencyLocation::QaTools);
            service->Save();
        }
    }
    return wallet->GetAmount(currency);
}

std::vector<std::shared_ptr<QAToolsPanel::QAToolsCounterData>> GameQATools::BoosterCounters(
    std::shared_ptr<QAToolsPanel::QAToolsCounterData> counter, int amount) {
    auto* service = ServiceLocator::GameServices::GetService<SaveService::ISaveService>();
    auto* save = service ? service->SaveData() : nullptr;
    auto* boosters = save ? save->GetData<Boosters::Save::BoosterSaveData>() : nullptr;
    std::vector<std::shared_ptr<QAToolsPanel::QAToolsCounterData>> counters;
    if (!boosters) return counters;
    if (counter && amount != 0) {
        if (auto* booster = boosters->GetBooster(counter->ID)) {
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
    auto wallet = MakeOperation("GameQATools.WalletCredits", &GameQATools::WalletCredits);
    for (const char* id : {"coins", "gems"}) {
        QAToolsCreditsButtonAttribute d;
        d.category = GameQATools::WalletCategory;
        d.CreditId = id;
        d.UpdateFrequency = 0.5f;
        r.Declare(wallet, d);
    }
    QAToolsCounterListAttribute boosters;
    boosters.category = BoostersCategory;
    r.Declare(MakeOperation("GameQATools.BoosterCounters", &GameQATools::BoosterCounters), boosters);
    using ZizivodiVuruv::Database::DatabaseQATools;
    using ZizivodiVuruv::Database::QaToolEntry;
    for (const auto& entry : DatabaseQATools::Entries()) {
        if (entry.kind == QaToolEntry::Kind::Button) {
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
            d.UpdateFrequency = entry.refreshPeriod;
            r.Declare(op, d);
        }
    }
}

}  // namespace Voredude::QA
