/*
 * Turns a shop's JSON asset into checked data in two steps. FromJson checks shapes and ranges and
 * keeps the camera, catalogue and currency references as plain names. Resolve then needs the
 * bundle: it loads the named assets, points each recommendation at its level's data and builds the
 * reward. Between the two steps the camera data, data sets and reward are still unfilled. Both
 * steps throw on the first problem they meet.
 */
#include "idle/petshop/PetShopData.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "content/BundleResources.h"
#include "economy/currencies/CurrencyProvider.h"
#include "level/rules/levels/LevelCollection.h"
#include "level/workstations/WorkstationDataSet.h"

namespace Voredude::Idle::PetShop {

using ZizivodiVuruv::AssetBundleSimplified::BundleResources;

namespace {

[[noreturn]] void Bad(const std::string& what) {
    throw std::runtime_error("PetShopData: " + what);
}

// A missing field counts as 0. Values are compared as long long before the final narrowing to int,
// so 3000000000 is refused as too large instead of being cut to fit. 12.0 is refused too, since
// JSON reads it as a float.
int WholeNumber(const nlohmann::json& data, const char* field) {
    auto it = data.find(field);
    if (it == data.end()) return 0;
    if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 100000)
        Bad(std::string("'") + field + "' must be a whole number from 0 to 100000");
    return it->get<int>();
}

}  // namespace

PetShopData::PetShopData(std::string petShopKey) : _petShopKey(std::move(petShopKey)) {}
PetShopData::~PetShopData() = default;

std::shared_ptr<PetShopData> PetShopData::FromJson(const nlohmann::json& data) {
    if (!data.is_object()) Bad("the asset must be a JSON object");
    auto key = data.find("petShopKey");
    if (key == data.end() || !key->is_string() || key->get<std::string>().empty())
        Bad("'petShopKey' must be a text that is not empty");
    auto shop = std::make_shared<PetShopData>(key->get<std::string>());
    if (auto it = data.find("cameraData"); it != data.end()) {
        if (!it->is_string()) Bad("'cameraData' must name a json asset of the bundle");
        shop->_cameraDataName = it->get<std::string>();
    }
    shop->_levelsAmount = WholeNumber(data, "levelsAmount");
    shop->_extraLevelsAmount = WholeNumber(data, "extraLevelsAmount");
    if (auto it = data.find("catalogueData"); it != data.end()) {
        if (!it->is_array()) Bad("'catalogueData' must be a list of WorkstationDataSet names");
        for (const auto& name : *it) {
            if (!name.is_string()) Bad("'catalogueData' holds a name that is no text");
            shop->_catalogueData.Items.push_back({name.get<std::string>(), nullptr});
        }
    }
    if (auto it = data.find("upgradeRecommendation"); it != data.end()) {
        if (!it->is_array()) Bad("'upgradeRecommendation' must be a list of { \"station\", \"level\" }");
        for (const auto& entry : *it) {
            if (!entry.is_object() || !entry.contains("station") || !entry["station"].is_string() ||
                !entry.contains("level") || !entry["level"].is_number_integer() ||
                entry["level"].get<int>() < 1)
                Bad("'upgradeRecommendation' entries need a \"station\" of the catalogue and a \"level\" "
                    "from 1");
            // The station name is not compared with the catalogue here; Resolve does that, because
            // the highest level is known only from the loaded data set.
            shop->_catalogueData.RecommendationData.push_back(
                {entry["station"].get<std::string>(), entry["level"].get<int>(), nullptr});
        }
    }
    if (auto it = data.find("completionReward"); it != data.end()) {
        if (!it->is_array()) Bad("'completionReward' must be a list of { \"currency\", \"amount\" }");
        for (const auto& entry : *it) {
            if (!entry.is_object() || !entry.contains("currency") || !entry["currency"].is_string() ||
                !entry.contains("amount") || !entry["amount"].is_number_integer() ||
                entry["amount"].get<long long>() < 0 || entry["amount"].get<long long>() > 1000000000)
                Bad("'completionReward' entries need a \"currency\" text and a whole \"amount\" from 0");
            shop->_completionRewardEntries.emplace_back(entry["currency"].get<std::string>(),
                                                        entry["amount"].get<int>());
        }
    }
    if (auto it = data.find("rescueCutscenes"); it != data.end())
        shop->_rescueCutscenes = Rescue::RescueCutscenesDataSet::FromJson(*it);
    if (auto it = data.find("rescuedPet"); it != data.end())
        shop->_rescuedPet = Rescue::RescuedPetTemplate::FromJson(*it);
    // A rescue story without its animal is refused; an animal without a story is accepted.
    if (!shop->_rescueCutscenes.IsEmpty() && !shop->_rescuedPet)
        Bad("'rescueCutscenes' tell of an animal that 'rescuedPet' does not describe");
    return shop;
}

// The order of steps matters: the recommendations read data sets that the catalogue loop has just
// loaded. A throw part-way leaves what was already resolved in place.
void PetShopData::Resolve(const std::string& bundleName) {
    if (!_cameraDataName.empty()) {
        auto json = BundleResources::LoadAsset<engine::JsonAsset>(bundleName, _cameraDataName);
        if (!json)
            throw std::runtime_error("PetShopData of '" + PetShopKeyText() + "': no json asset '" +
                                     _cameraDataName + "' in bundle '" + bundleName + "'");
        _cameraData = Cameras::PetShopCameraData::FromJson(json->Data(), bundleName + "/" + _cameraDataName);
    }
    // The loop below asks the bundle for this asset type, so it is registered first.
    Gameplay::Workstations::WorkstationDataSet::RegisterAssetType();
    for (auto& item : _catalogueData.Items) {
        item.DataSet = BundleResources::LoadAsset<Gameplay::Workstations::WorkstationDataSet>(
            bundleName, item.DataSetName);
        if (!item.DataSet)
            throw std::runtime_error("PetShopData of '" + PetShopKeyText() + "': no WorkstationDataSet '" +
                                     item.DataSetName + "' in bundle '" + bundleName + "'");
    }
    // With items Grooming and Shower, the entry Shower level 1 finds Shower's data set, passes if
    // MaxLevel is at least 1, and points at element 1 of Datas(), as the level is the index
    // itself. An unlisted station leaves dataSet null and throws. If a name is listed twice, the
    // later item wins.
    for (auto& entry : _catalogueData.RecommendationData) {
        const Gameplay::Workstations::WorkstationDataSet* dataSet = nullptr;
        for (const auto& item : _catalogueData.Items)
            if (item.DataSetName == entry.DataSetName) dataSet = item.DataSet.get();
        if (!dataSet || entry.Level > dataSet->MaxLevel())
            throw std::runtime_error("PetShopData of '" + PetShopKeyText() +
                                     "': the upgrade recommendation '" + entry.DataSetName + "' level " +
                                     std::to_string(entry.Level) + " is no level of a catalogue station");
        // A raw pointer taken from the data set, which the catalogue item keeps alive through its
        // shared pointer.
        entry.Data = dataSet->Datas()[static_cast<size_t>(entry.Level)].get();
    }
    // The reward is gathered in a local list first, so an unknown currency throws before
    // _completionReward changes.
    std::vector<Currencies::Cost::Data> reward;
    for (const auto& [currency, amount] : _completionRewardEntries) {
        const auto* type = Currencies::CurrencyProvider::Find(currency);
        if (!type)
            throw std::runtime_error("PetShopData of '" + PetShopKeyText() +
                                     "': the completion reward names the unknown currency '" + currency +
                                     "'");
        reward.push_back({type, amount});
    }
    _completionReward.SetCost(std::move(reward));
}

// Compares with a fixed key, not with the catalogue's order, so a catalogue starting with another
// shop does not change the answer.
bool PetShopDataExtensions::IsFistLevel(const PetShopData& petShopData) {
    return petShopData.PetShopKeyText() == "pet_shop_001";
}

}  // namespace Voredude::Idle::PetShop
