#pragma once
// The game's downloadable-content service: pet shops' content groups, whether they are on the
// device, their download with progress records, and the deletion of everything downloaded.
#include <string>
#include <vector>

#include "core/KVEvent.h"
#include "engine/core/TaskFwd.h"
#include "services/dlc/DLCRecords.h"

namespace Voredude::DownloadableContent {

using ZizivodiVuruv::DownloadableContent::DLCMetadataPtr;
using ZizivodiVuruv::DownloadableContent::DownloadInfo;

// All downloaded content has been deleted. Dispatched without an event object.
class DLCDeletedEvent : public PetShopEvent {};

class IDownloadableContentService {
public:
    virtual ~IDownloadableContentService() = default;
    virtual DLCMetadataPtr GetBundleData(const std::string& bundleName) = 0;
    // The group's bundles; empty when the group is not listed.
    virtual std::vector<DLCMetadataPtr> GetBundleGroupData(const std::string& groupName) = 0;
    // Fetches the group. True also when the device is offline and nothing was fetched: ask
    // IsBundleGroupDownloaded afterwards. A failed transfer fails the task.
    virtual engine::Task<bool> TryFetchBundleGroup(std::string groupName) = 0;
    // The bundle's progress record while it transfers and after a failed transfer.
    virtual bool TryGetDownloadInfo(const std::string& bundleName,
                                    std::shared_ptr<DownloadInfo>& downloadInfo) = 0;
    // True for a group the datasheet does not list.
    virtual bool IsBundleGroupDownloaded(const std::string& groupName) = 0;
    virtual bool HasAnyDownloadedBundle() = 0;
    virtual void DeleteAll() = 0;
};

}  // namespace Voredude::DownloadableContent
