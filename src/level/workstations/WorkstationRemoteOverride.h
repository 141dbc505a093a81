#pragma once
// Applies the remote values of a pet shop's workstation levels to their designer data: key
// "Shop_{0:D3}_{1}_{2:D3}" (pet-shop number, data set id with its first letter upper-cased,
// level index from 0). A value is read over the level's designer values, so it changes only
// the members it names. A bad value is logged and skipped; the other levels and stations still
// get theirs.
#include <functional>
#include <string>
#include <vector>

namespace Voredude::RemoteConfig {
class IRemoteConfigService;
}

namespace Voredude::Gameplay::Workstations {

class WorkstationDataSet;

class WorkstationRemoteOverride {
public:
    // The remote text of a key ("" when the backend has none).
    using RemoteText = std::function<std::string(const std::string& key)>;

    static std::string Key(int petShopNumber, const std::string& dataSetId, int level);
    // Returns the number of levels that took a remote value.
    static int Apply(const RemoteText& remoteText, int petShopNumber,
                     const std::vector<WorkstationDataSet*>& dataSets);
    static int Apply(RemoteConfig::IRemoteConfigService& remoteConfig, int petShopNumber,
                     const std::vector<WorkstationDataSet*>& dataSets);
};

}  // namespace Voredude::Gameplay::Workstations
