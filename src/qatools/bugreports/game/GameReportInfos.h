#pragma once
// The game's report infos: what the save holds of the player's currencies, pet-shop progress
// and workstations, and the signed-in player's id. Each reads the save when it is made; a
// missing save or module makes the making fail, and with it the report.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "qatools/bugreports/ReportInfo.h"

namespace Voredude::BugReports {

class BoostersReportInfo final : public ZizivodiVuruv::BugReports::ReportInfo {
public:
    struct Data {
        int Amount = 0;
        int TicketsAmount = 0;
    };
    BoostersReportInfo();
    // Booster ids in the save's order.
    std::vector<std::pair<std::string, Data>> Boosters;
    nlohmann::ordered_json ToJson() const override;
};

class CurrencyReportInfo final : public ZizivodiVuruv::BugReports::ReportInfo {
public:
    CurrencyReportInfo();
    std::map<std::string, int64_t> Currencies;
    nlohmann::ordered_json ToJson() const override;
};

class PetShopProgressReportInfo final : public ZizivodiVuruv::BugReports::ReportInfo {
public:
    struct Data {
        std::string PetShopKey;
        int CompletedLevels = 0;
        int CompletedExtraLevels = 0;
    };
    PetShopProgressReportInfo();
    std::vector<Data> PetShopProgress;
    nlohmann::ordered_json ToJson() const override;
};

class WorkstationsReportInfo final : public ZizivodiVuruv::BugReports::ReportInfo {
public:
    struct Data {
        std::string StationId;
        int Level = 0;
    };
    WorkstationsReportInfo();
    // Pet-shop keys in the order they were first met.
    std::vector<std::pair<std::string, std::vector<Data>>> Workstations;
    nlohmann::ordered_json ToJson() const override;
};

class PlayerDataReportInfo final : public ZizivodiVuruv::BugReports::ReportInfo {
public:
    PlayerDataReportInfo();
    int Lives = 0;
    std::string ActivePetShop;
    nlohmann::ordered_json ToJson() const override {
        return {{"Lives", Lives}, {"ActivePetShop", ActivePetShop}};
    }
};

class PlayerIdReportInfo final : public ZizivodiVuruv::BugReports::ReportInfo {
public:
    PlayerIdReportInfo();
    std::string PlayerId;
    nlohmann::ordered_json ToJson() const override { return {{"PlayerId", PlayerId}}; }
};

}  // namespace Voredude::BugReports
