/*
 * Captures parts of the player's state for a bug report. The constructors do the reading: Require
 * finds a module of the current save, and the values wanted are stored in the info's own fields,
 * while the player id comes from the sign-in service. The ToJson methods here then use only those
 * fields, so later play does not reach the service or the save again. A missing source throws out
 * of the constructor, so no half-filled info is made.
 */
#include "qatools/bugreports/game/GameReportInfos.h"

#include <stdexcept>

#include "core/GameServices.h"
#include "economy/boosters/Booster.h"
#include "economy/boosters/BoosterSaveData.h"
#include "economy/currencies/CurrencySaveData.h"
#include "engine/core/TypeRegistry.h"
#include "idle/save/IdleSaveData.h"
#include "level/workstations/save/WorkstationSaveData.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveData.h"
#include "services/login/IAuthenticationService.h"

namespace Voredude::BugReports {

namespace {
// Goes from the save service to its save data to the module, and a null at any of the three ends
// in the same exception. The text passed in completes the message, as in "No save holds the
// boosters". The reference points into the live save, not to a copy.
template <class Module>
Module& Require(const char* what) {
    auto* service = ServiceLocator::GameServices::GetService<SaveService::ISaveService>();
    auto* save = service ? service->SaveData() : nullptr;
    auto* module = save ? save->GetData<Module>() : nullptr;
    if (!module) throw std::runtime_error(std::string("[Bug Reports] No save holds the ") + what);
    return *module;
}
}  // namespace

BoostersReportInfo::BoostersReportInfo() {
    // Null entries are passed over. The values are given by position, so their order must match
    // that of the fields they fill.
    for (auto* booster : Require<Voredude::Boosters::Save::BoosterSaveData>("boosters").Boosters())
        if (booster) Boosters.push_back({booster->ID(), {booster->Amount(), booster->Fragments()}});
}

nlohmann::ordered_json BoostersReportInfo::ToJson() const {
    nlohmann::ordered_json boosters = nlohmann::ordered_json::object();
    // Boosters become keys of one object, so if an id occurred twice the later entry would replace
    // the earlier one's amounts.
    for (const auto& [id, d] : Boosters)
        boosters[id] = {{"Amount", d.Amount}, {"TicketsAmount", d.TicketsAmount}};
    return {{"Boosters", boosters}};
}

CurrencyReportInfo::CurrencyReportInfo() {
    Currencies = Require<Voredude::Currencies::CurrencySaveData>("wallet").GetCurrenciesAmount();
}

nlohmann::ordered_json CurrencyReportInfo::ToJson() const {
    nlohmann::ordered_json amounts = nlohmann::ordered_json::object();
    for (const auto& [id, amount] : Currencies) amounts[id] = amount;
    return {{"Currencies", amounts}};
}

PetShopProgressReportInfo::PetShopProgressReportInfo() {
    std::vector<SaveService::PetShopSaveData::Data> all;
    Require<SaveService::PetShopSaveData>("pet-shop progress").GetAllData(all);
    // Shops without a completed level are left out, even if their extra level is set: 0 is
    // dropped, 1 is listed.
    for (const auto& shop : all)
        if (shop.LevelsCompleted > 0)
            PetShopProgress.push_back({shop.PetShopKey, shop.LevelsCompleted, shop.CurrentExtraLevel});
}

nlohmann::ordered_json PetShopProgressReportInfo::ToJson() const {
    // Starting from an explicit array makes an empty list print as [], where a default JSON value
    // would print as null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& d : PetShopProgress)
        list.push_back({{"PetShopKey", d.PetShopKey},
                        {"CompletedLevels", d.CompletedLevels},
                        {"CompletedExtraLevels", d.CompletedExtraLevels}});
    return {{"PetShopProgress", list}};
}

// Groups the flat save entries by shop, keeping the shops in order of first appearance and the
// stations in saved order. Entries for shops A, B, A give A two stations and B one.
WorkstationsReportInfo::WorkstationsReportInfo() {
    for (const auto& entry : Require<Gameplay::Save::WorkstationSaveData>("workstations").GetData()) {
        auto it = std::find_if(Workstations.begin(), Workstations.end(),
                               [&](const auto& shop) { return shop.first == entry.PetShopKey; });
        // The iterator must be taken from insert, since growing the vector can invalidate the old
        // one.
        if (it == Workstations.end()) it = Workstations.insert(Workstations.end(), {entry.PetShopKey, {}});
        it->second.push_back({entry.DataSetId, entry.Level});
    }
}

nlohmann::ordered_json WorkstationsReportInfo::ToJson() const {
    nlohmann::ordered_json shops = nlohmann::ordered_json::object();
    for (const auto& [key, stations] : Workstations) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const auto& s : stations) list.push_back({{"StationId", s.StationId}, {"Level", s.Level}});
        // The constructor made one group per shop, so no key is written twice and no list is lost.
        shops[key] = list;
    }
    return {{"Workstations", shops}};
}

PlayerDataReportInfo::PlayerDataReportInfo() {
    auto& idle = Require<Idle::Save::IdleSaveData>("player's lives");
    Lives = idle.Lives();
    ActivePetShop = idle.ActivePetShop();
}

// The id is not part of the save, so this does its own service check instead of using Require, and
// likewise throws when the service is absent.
PlayerIdReportInfo::PlayerIdReportInfo() {
    auto* auth = ServiceLocator::GameServices::GetService<Login::IAuthenticationService>();
    if (!auth)
        throw std::runtime_error("[Bug Reports] There is no sign-in service to read the player id from");
    PlayerId = auth->LoggedUser().Id();
}

// Registered under IReportInfo because that is the interface ReportInfoFactory asks for. The names
// must match the entries of the report lists exactly; an entry that matches none is left out of
// the report.
ENGINE_REGISTER_TYPE(BoostersReportInfo, ZizivodiVuruv::BugReports::Interfaces::IReportInfo,
                     "Voredude.BugReports.BoostersReportInfo");
ENGINE_REGISTER_TYPE(CurrencyReportInfo, ZizivodiVuruv::BugReports::Interfaces::IReportInfo,
                     "Voredude.BugReports.CurrencyReportInfo");
ENGINE_REGISTER_TYPE(PetShopProgressReportInfo, ZizivodiVuruv::BugReports::Interfaces::IReportInfo,
                     "Voredude.BugReports.PetShopProgressReportInfo");
ENGINE_REGISTER_TYPE(WorkstationsReportInfo, ZizivodiVuruv::BugReports::Interfaces::IReportInfo,
                     "Voredude.BugReports.WorkstationsReportInfo");
ENGINE_REGISTER_TYPE(PlayerDataReportInfo, ZizivodiVuruv::BugReports::Interfaces::IReportInfo,
                     "Voredude.BugReports.PlayerDataReportInfo");
ENGINE_REGISTER_TYPE(PlayerIdReportInfo, ZizivodiVuruv::BugReports::Interfaces::IReportInfo,
                     "Voredude.BugReports.PlayerIdReportInfo");

}  // namespace Voredude::BugReports
