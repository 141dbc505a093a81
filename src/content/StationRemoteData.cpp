/*
 * Maps station ids to makers of their remote data. Creating, checking and listing all read the one
 * static table, so an entry added there takes effect in all three.
 */
#include "content/StationRemoteData.h"

#include <functional>
#include <map>
#include <stdexcept>

namespace Voredude::RemoteConfig::Stations {

namespace {

using Maker = std::function<std::unique_ptr<WorkStationRemoteData>()>;

// Each call of the returned maker builds a new T with its default values, so no two callers share
// an object.
template <typename T>
Maker Make() {
    return [] { return std::make_unique<T>(); };
}

// Built on the first call and searched from the top; its order is also the order of StationIds.
const std::vector<std::pair<std::string, Maker>>& Table() {
    static const std::vector<std::pair<std::string, Maker>> table = {
        {"reception", Make<ReceptionRemoteData>()},
        {"birdseed_station", Make<BirdseedRemoteData>()},
        {"biscuit_station", Make<BiscuitRemoteData>()},
        {"cushion", Make<CushionRemoteData>()},
        {"shop", Make<ShopRemoteData>()},
        {"grooming", Make<GroomingRemoteData>()},
        {"shower", Make<ShowerRemoteData>()},
        {"esthetics", Make<EstheticsRemoteData>()},
        {"clinic", Make<ClinicRemoteData>()},
        {"surgery", Make<SurgeryRemoteData>()},
        {"utility_locker", Make<UtilityLockerRemoteData>()},
    };
    return table;
}

}  // namespace

// Ids match exactly, case included: "shop" gives a ShopRemoteData, while "Shop" throws.
// IsKnownStation answers the same question without an exception.
std::unique_ptr<WorkStationRemoteData> StationRemoteDataFactory::Create(const std::string& stationId) {
    for (const auto& [id, make] : Table()) {
        if (id == stationId) return make();
    }
    throw std::invalid_argument("Unexpected station Id: " + stationId);
}

bool StationRemoteDataFactory::IsKnownStation(const std::string& stationId) {
    for (const auto& [id, make] : Table()) {
        if (id == stationId) return true;
    }
    return false;
}

const std::vector<std::string>& StationRemoteDataFactory::StationIds() {
    // Filled once, so later calls return the same vector.
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> result;
        for (const auto& [id, make] : Table()) result.push_back(id);
        return result;
    }();
    return ids;
}

}  // namespace Voredude::RemoteConfig::Stations
