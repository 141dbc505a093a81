/*
 * Puts the datasheet and the fetcher behind one service. Questions about what content exists go to
 * the selected platform's datasheet; transfers, deletion and what is on the device go to the
 * fetcher. Create must supply the configuration before Awake runs, since Awake builds the fetcher
 * from it, and the service methods rely on both being there.
 */
#include "services/dlc/game/DownloadableContentSystem.h"

#include "core/GameServices.h"
#include "core/Logger.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "services/analytics/IAnalytics.h"

namespace Voredude::DownloadableContent {

using ServiceLocator::GameServices;
using ZizivodiVuruv::DownloadableContent::DLCFetcher;

DownloadableContentSystem* DownloadableContentSystem::Create(
    std::shared_ptr<ZizivodiVuruv::DownloadableContent::DLCConfig> config) {
    auto* object = engine::GameObject::Create(ObjectName);
    // Kept inactive until _dlcConfig is set, so that Awake does not run with an empty
    // configuration.
    object->SetActive(false);
    auto* system = object->AddComponent<DownloadableContentSystem>();
    system->_dlcConfig = std::move(config);
    engine::GameObject::DontDestroyOnLoad(object);
    object->SetActive(true);
    return system;
}

void DownloadableContentSystem::Awake() {
    auto* logger = GameServices::GetService<ZizivodiVuruv::Logging::ILogger>();
    // The fetcher takes its logger by reference, so one must exist; analytics is passed as a
    // pointer and may be null.
    if (!logger) {
        _fallbackLogger =
            std::make_unique<ZizivodiVuruv::Logging::Logger>(ZizivodiVuruv::Logging::LoggerConfig{});
        logger = _fallbackLogger.get();
    }
    auto* analytics = GameServices::GetService<ZizivodiVuruv::IAnalytics>();
    _dlcFetcher = std::make_unique<DLCFetcher>(_dlcConfig, *logger, analytics);
    // Registered last, so that nobody can find the service before its fetcher exists.
    GameServices::RegisterService<IDownloadableContentService>(this);
}

void DownloadableContentSystem::OnDestroy() {
    // Only this component's own registration is taken out, not that of another instance.
    if (GameServices::GetService<IDownloadableContentService>() == this)
        GameServices::DeregisterService<IDownloadableContentService>();
    // _fallbackLogger is declared after _dlcFetcher and would be destroyed before it; the reset
    // lets the fetcher go while its logger still exists.
    _dlcFetcher.reset();
}

DLCMetadataPtr DownloadableContentSystem::GetBundleData(const std::string& bundleName) {
    return _dlcConfig->SelectedPlatformDatasheet().FindMetadata(bundleName);
}

std::vector<DLCMetadataPtr> DownloadableContentSystem::GetBundleGroupData(const std::string& groupName) {
    const auto* group = _dlcConfig->SelectedPlatformDatasheet().FindGroup(groupName);
    return group ? group->RemoteBundlesMetada() : std::vector<DLCMetadataPtr>{};
}

engine::Task<bool> DownloadableContentSystem::TryFetchBundleGroup(std::string groupName) {
    // A group the datasheet does not list counts as downloaded, so it ends here too, with true.
    if (IsBundleGroupDownloaded(groupName)) co_return true;
    const auto* group = _dlcConfig->SelectedPlatformDatasheet().FindGroup(groupName);
    if (!group) co_return false;
    auto fetch = _dlcFetcher->FetchDLCGroup(*group, false, false);
    co_await fetch;
    co_return true;
}

bool DownloadableContentSystem::TryGetDownloadInfo(const std::string& bundleName,
                                                   std::shared_ptr<DownloadInfo>& downloadInfo) {
    const auto& infos = _dlcFetcher->CurrentDownloadInfos();
    auto it = infos.find(bundleName);
    if (it == infos.end()) {
        // Cleared on a miss, so the caller is not left holding the record of an earlier query.
        downloadInfo.reset();
        return false;
    }
    downloadInfo = it->second;
    return true;
}

bool DownloadableContentSystem::IsBundleGroupDownloaded(const std::string& groupName) {
    const auto* group = _dlcConfig->SelectedPlatformDatasheet().FindGroup(groupName);
    engine::Log::Info("[DownloadableContentSystem] Group " + groupName + (group ? " found" : " not listed"));
    if (!group) return true;
    return _dlcFetcher->IsBundleGroupDownloaded(groupName);
}

bool DownloadableContentSystem::HasAnyDownloadedBundle() {
    // These groups come from the datasheet itself, so the fetcher is asked directly, without the
    // listing check.
    for (const auto& group : _dlcConfig->SelectedPlatformDatasheet().GroupDatas())
        if (_dlcFetcher->IsBundleGroupDownloaded(group.GroupID())) return true;
    return false;
}

void DownloadableContentSystem::DeleteAll() {
    _dlcFetcher->DeleteAllDownloadedBundles();
}

}  // namespace Voredude::DownloadableContent
