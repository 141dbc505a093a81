/*
 * Looks up a remote text for every level of the given data sets and lays it over that level's
 * values. Key builds the name, a text source returns the JSON, and the level's data object reads
 * it. The source is a plain function, so the lookup does not depend on the service; the second
 * Apply merely wraps the service as such a function.
 */
#include "level/workstations/WorkstationRemoteOverride.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "content/IRemoteConfigService.h"
#include "content/StationRemoteData.h"
#include "core/utilities/StringExtensions.h"
#include "engine/core/Log.h"
#include "level/workstations/WorkstationDataSet.h"

namespace Voredude::Gameplay::Workstations {

std::string WorkstationRemoteOverride::Key(int petShopNumber, const std::string& dataSetId, int level) {
    char shop[16];
    char index[16];
    // Pads to three digits but never cuts: shop 2, id "wash" and level 10 give
    // "Shop_002_Wash_010", while shop 1234 keeps all four digits.
    std::snprintf(shop, sizeof shop, "%03d", petShopNumber);
    std::snprintf(index, sizeof index, "%03d", level);
    return std::string("Shop_") + shop + "_" + Utilities::StringExtensions::FirstCharToUpper(dataSetId) +
           "_" + index;
}

int WorkstationRemoteOverride::Apply(const RemoteText& remoteText, int petShopNumber,
                                     const std::vector<WorkstationDataSet*>& dataSets) {
    int applied = 0;
    for (auto* dataSet : dataSets) {
        if (!dataSet) continue;
        for (int level = 0; level <= dataSet->MaxLevel(); ++level) {
            const std::string key = Key(petShopNumber, dataSet->Id(), level);
            const std::string text = remoteText(key);
            if (text.empty()) continue;
            // Asked only once a text exists, so an unknown station without remote values causes no
            // log entry.
            if (!RemoteConfig::Stations::StationRemoteDataFactory::IsKnownStation(dataSet->Id())) {
                // One unknown station must not cost the others their remote values.
                engine::Log::Error("Unexpected station Id: " + dataSet->Id());
                // Leaves only the level loop: the id is the same for the remaining levels, and the
                // next data set still gets its turn.
                break;
            }
            try {
                // Parsing sits inside the try as well, so malformed JSON costs just this level and
                // is not counted.
                dataSet->Datas()[static_cast<size_t>(level)]->ApplyRemoteJson(nlohmann::json::parse(text),
                                                                              dataSet->Id());
                ++applied;
            } catch (const std::exception& e) {
                engine::Log::Error("[Workstations] The remote value '" + key +
                                   "' was not applied: " + e.what());
            }
        }
    }
    return applied;
}

int WorkstationRemoteOverride::Apply(RemoteConfig::IRemoteConfigService& remoteConfig, int petShopNumber,
                                     const std::vector<WorkstationDataSet*>& dataSets) {
    return Apply([&remoteConfig](const std::string& key) { return remoteConfig.GetRemoteValue(key); },
                 petShopNumber, dataSets);
}

}  // namespace Voredude::Gameplay::Workstations
