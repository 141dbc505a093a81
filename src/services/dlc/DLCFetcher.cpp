/*
 * Decides which downloadable bundles are needed, fetches them one at a time per name, and hands
 * the bundle loader request objects that learn their path once the content is on the device.
 * Entries come from the best datasheet at hand: the one fetched in this run, else the one kept on
 * disk, else the configured one. FetchDLC serializes work on a name and FetchOne does it:
 * datasheet, dependencies, comparison with the local copy, transfer, then the request's path.
 * Tasks can outlive the fetcher, so they hold a copy of the shared alive flag and test it after
 * waiting, before they touch members again. Request objects, file sizes and download records are
 * cached by name or path and must be kept in step with the files.
 */
#include "services/dlc/DLCFetcher.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "content/BundleResources.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Folders.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "services/storage/library/StorageServiceUtils.h"

namespace ZizivodiVuruv::DownloadableContent {

namespace fs = std::filesystem;
using AssetBundleSimplified::BundleResources;
using Logging::PackageLogTags;

namespace {

constexpr const char* kDatasheetFile = "LatestDLCVersionDatasheet.json";

std::string DatasheetFile() {
    return (fs::path(LocalBundleFolder()) / kDatasheetFile).string();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The loader's handle and hook.

BundleDownloadRequest::BundleDownloadRequest(std::string name, Logging::ILogger& l)
    : bundleName(std::move(name)), logger(l) {}

// The path is stored before the signal goes out, so listeners can read it or load from it at once.
// The signal fires on each call, including when the same path is set again.
void BundleDownloadRequest::SetAssetBundlePath(std::string path) {
    assetBundlePath = std::move(path);
    OnBundleFetched.Emit();
}

// Needs the path to be set first. On failure assetBundle keeps its earlier value and
// OnBundleLoaded stays silent, so a waiting listener hears nothing.
void BundleDownloadRequest::LoadFromPath() {
    std::string error;
    auto bundle = engine::AssetBundle::LoadFromFile(assetBundlePath, &error);
    if (!bundle) {
        logger.LogError(PackageLogTags::DLC, "Could not load assetbundle " + bundleName);
        return;
    }
    assetBundle = bundle;
    OnBundleLoaded.Emit();
}

bool DLCRemoteBundleProvider::IsRemoteBundle(const std::string& bundleName) const {
    return dlcFetcher.IsRemoteBundle(bundleName);
}

// Returns at once in both cases. A bundle that is current gets its path here if its request has
// none yet, and is loaded on demand. Otherwise the caller receives an unfinished request and has
// to wait for its signal.
std::shared_ptr<IBundleDownloadRequest> DLCRemoteBundleProvider::DownloadBundle(const std::string& bundleName,
                                                                                bool loadBundle) {
    if (dlcFetcher.IsBundleDownloaded(bundleName)) {
        auto request = dlcFetcher.RequestFor(bundleName);
        if (!request->IsBundleFetched()) {
            if (auto entry = dlcFetcher.GetReliableDatasheet().FindMetadata(bundleName))
                request->SetAssetBundlePath(dlcFetcher.GetLocalBundleFolderPath(*entry));
        }
        if (loadBundle) request->LoadFromPath();
        return request;
    }
    // Not current: the request held for the name (a fetch in progress keeps it), and a fetch
    // that sets its path once the bundle is on the device.
    auto request = dlcFetcher.RequestFor(bundleName);
    // The fetch completes the same request object, because FetchOne obtains it through RequestFor
    // with the same name. Its exception does not reach the caller of this method.
    auto fetch = dlcFetcher.FetchDLC(bundleName, loadBundle, true);
    fetch.Forget();
    return request;
}

// ---------------------------------------------------------------------------------------------
// The fetcher.

DLCFetcher::DLCFetcher(std::shared_ptr<DLCConfig> config, Logging::ILogger& l, IAnalytics* analytics)
    : dlcConfig(std::move(config)),
      logger(l),
      dlcRemoteBundleProvider(std::make_unique<DLCRemoteBundleProvider>(*this, l)),
      dlcAnalytics(analytics),
      dlcMetadataPersistence(l, dlcConfig) {
    // The loader is given a raw pointer to an object this fetcher owns, which is why the
    // destructor has to withdraw it.
    BundleResources::SetRemoteProvider(dlcRemoteBundleProvider.get());
    LoadPersistedDlcVersionDatasheet();
    FindLocalBundlesReference();
}

// Clearing the flag tells tasks still waiting that the members are gone; they hold the flag
// through their own shared pointer, so they can still read it.
DLCFetcher::~DLCFetcher() {
    *alive = false;
    // An exception leaving a destructor would end the program, so a failure to unregister is
    // swallowed.
    try {
        BundleResources::SetRemoteProvider(nullptr);
    } catch (...) {
    }
}

engine::Task<> DLCFetcher::Setup() {
    co_await FetchDLCVersionDatasheetFromServer();
}

// Accepts the sheet kept by an earlier run if its version equals that of the configured datasheet.
// After an update from version 7 to 8, a kept sheet of version 7 is dropped and the configured one
// applies until a download succeeds. Read and parse errors are logged and leave no kept sheet, so
// start-up continues.
void DLCFetcher::LoadPersistedDlcVersionDatasheet() {
    const std::string path = DatasheetFile();
    std::error_code ec;
    if (!fs::exists(path, ec)) return;
    std::shared_ptr<DLCVersionDatasheet> sheet;
    try {
        const auto bytes = engine::ReadFileLimited(path, 4u << 20);
        sheet = DLCVersionDatasheet::FromJson(nlohmann::json::parse(bytes.begin(), bytes.end()));
    } catch (const std::exception& e) {
        logger.LogError(PackageLogTags::DLC,
                        engine::Format("failed to fetch DLC VERSION DATASHEET from ({0}) with error {1}.",
                                       path, e.what()));
        return;
    }
    if (!sheet) {
        logger.LogError(
            PackageLogTags::DLC,
            engine::Format("failed to fetch DLC VERSION DATASHEET from ({0}) with error {1}.", path, ""));
        return;
    }
    if (sheet->Version() != dlcConfig->CurrentPlatformDatasheet().Version()) {
        logger.Log(PackageLogTags::DLC,
                   engine::Format("discarted DLC VERSION DATASHEET from ({0}) because it's outdated.", path));
        return;
    }
    logger.Log(PackageLogTags::DLC, engine::Format("fetched DLC VERSION DATASHEET from ({0}).", path));
    persistedDLCVersionDatasheet = sheet;
}

// Marks bundles from earlier runs as fetched. The name is registered as remote before the checks,
// so a bundle that is absent or has a refused name is still known. Both the packed file and the
// unpacked folder must exist; size and version are not compared here but in IsBundleDownloaded.
void DLCFetcher::FindLocalBundlesReference() {
    for (const auto& group : dlcConfig->CurrentPlatformDatasheet().GroupDatas()) {
        for (const auto& bundle : group.RemoteBundlesMetada()) {
            allRemoteBundles.insert(bundle->DLCName());
            if (!IsSafeDLCName(bundle->ProcessedDLCName())) continue;
            std::error_code ec;
            if (fs::exists(GetLocalBundleFilePath(*bundle), ec) &&
                fs::is_directory(GetLocalBundleFolderPath(*bundle), ec))
                RequestFor(bundle->DLCName())->SetAssetBundlePath(GetLocalBundleFolderPath(*bundle));
        }
    }
}

// One request per name, created on first use. Sharing it lets a loader that asked early be served
// by a fetch that finishes later.
std::shared_ptr<BundleDownloadRequest> DLCFetcher::RequestFor(const std::string& name) {
    auto& request = localDownloadRequests[name];
    if (!request) request = std::make_shared<BundleDownloadRequest>(name, logger);
    return request;
}

// The packed file and the unpacked folder lie side by side: for the name "cards" and the extension
// ".pack" they are "cards.pack" and "cards" in the local bundle folder.
std::string DLCFetcher::GetLocalBundleFilePath(const DLCMetadata& m) const {
    return (fs::path(LocalBundleFolder()) / (m.ProcessedDLCName() + dlcConfig->DLCInfo().BundleExtension()))
        .string();
}

std::string DLCFetcher::GetLocalBundleFolderPath(const DLCMetadata& m) const {
    return (fs::path(LocalBundleFolder()) / m.ProcessedDLCName()).string();
}

std::string DLCFetcher::GetLocalDlcMetadataPath(const DLCMetadata& m) const {
    return dlcMetadataPersistence.MetadataFile(m);
}

DLCMetadataPtr DLCFetcher::GetLocalDlcMetadata(const DLCMetadata& m) {
    if (!IsSafeDLCName(m.ProcessedDLCName())) return nullptr;
    // GetMetadata is given a path relative to the persistent data folder. With bundles in
    // "/data/dlc" and persistent data in "/data", "cards" and ".json" become "dlc/cards.json".
    return dlcMetadataPersistence.GetMetadata(
        (fs::relative(LocalBundleFolder(), engine::Folders::PersistentDataPath()) /
         (m.ProcessedDLCName() + dlcConfig->DLCInfo().MetadataExtension()))
            .string());
}

// Sizes are remembered per path, so code that rewrites or deletes a packed file has to drop or
// replace its entry; FetchOne and DeleteAllDownloadedBundles do so.
int64_t DLCFetcher::GetBundleSize(const std::string& path) {
    if (auto it = bundleSizeCache.find(path); it != bundleSizeCache.end()) return it->second;
    const int64_t size = StorageService::StorageServiceUtils::GetSize(fs::path(path));
    bundleSizeCache[path] = size;
    return size;
}

// The returned reference points into a sheet that a later download can replace, so it should not
// be held across an await.
DLCVersionDatasheet& DLCFetcher::GetReliableDatasheet() {
    if (remoteDLCVersionDatasheet) return *remoteDLCVersionDatasheet;
    if (persistedDLCVersionDatasheet) return *persistedDLCVersionDatasheet;
    return dlcConfig->CurrentPlatformDatasheet();
}

// A bundle without local metadata counts as version 0. Stored 2 against listed 3 is outdated; 3 or
// 4 against 3 is current.
bool DLCFetcher::IsDlcUpdated(const DLCMetadata& m) {
    auto local = GetLocalDlcMetadata(m);
    return (local ? local->Version() : 0) >= m.Version();
}

// True when the entry in the sheet in use has its packed file, an unpacked folder with a manifest,
// the listed size and a stored version that is not older. The file checks come first, so the size
// is not looked up for a missing file.
bool DLCFetcher::IsBundleDownloaded(const std::string& bundleName) {
    auto entry = GetReliableDatasheet().FindMetadata(bundleName);
    if (!entry || !IsSafeDLCName(entry->ProcessedDLCName())) return false;
    const std::string file = GetLocalBundleFilePath(*entry);
    std::error_code ec;
    if (!fs::exists(file, ec)) return false;
    if (!fs::exists(fs::path(GetLocalBundleFolderPath(*entry)) / engine::AssetBundle::kManifestFile, ec))
        return false;
    if (GetBundleSize(file) != entry->DLCSize()) return false;
    return IsDlcUpdated(*entry);
}

// Membership comes from the configured datasheet, while each bundle is judged by the sheet in use.
// An unknown group gives false, a group without bundles true.
bool DLCFetcher::IsBundleGroupDownloaded(const std::string& bundleGroupName) {
    const auto* group = dlcConfig->CurrentPlatformDatasheet().FindGroup(bundleGroupName);
    if (!group) return false;
    for (const auto& bundle : group->RemoteBundlesMetada())
        if (!IsBundleDownloaded(bundle->DLCName())) return false;
    return true;
}

// FetchOne removes its record on success and leaves it after a failure, so a remaining record that
// is no longer downloading stands for an error.
bool DLCFetcher::HasAnyErrors() const {
    for (const auto& [name, info] : currentDownloadInfos)
        if (!info->IsDownloading()) return true;
    return false;
}

// A new downloader per call gives each transfer its own progress value; a shared one would mix the
// figures of parallel fetches.
std::shared_ptr<IAsyncDownloader> DLCFetcher::GetAsyncDownloader(StorageService::ProviderType providerType) {
    if (providerType != StorageService::ProviderType::Firebase) return nullptr;
    return std::make_shared<DLCFirebaseAsyncDownloader>(dlcConfig, dlcMetadataPersistence, dlcAnalytics,
                                                        logger);
}

// Callers that arrive during a download wait for that one instead of starting another. Once a
// sheet has arrived it is returned for the rest of the run. Offline the result is nullptr at once,
// and after a failed download a later call tries again.
engine::Task<std::shared_ptr<DLCVersionDatasheet>> DLCFetcher::FetchDLCVersionDatasheetFromServer() {
    if (!remoteDLCVersionDatasheet && !fetchingDatasheet &&
        StorageService::StorageServiceUtils::IsNetworkAvailable()) {
        // Raised before the task starts: if the task ended immediately, raising it afterwards
        // would leave the flag set and the callers waiting.
        fetchingDatasheet = true;
        FetchDLCVersionDatasheetFromServerTask().Forget();
    }
    auto alive = this->alive;
    auto inFlight = [this, alive] { return *alive && fetchingDatasheet; };
    co_await engine::WaitWhile(inFlight);
    if (!*alive) co_return nullptr;
    co_return remoteDLCVersionDatasheet;
}

engine::Task<> DLCFetcher::FetchDLCVersionDatasheetFromServerTask() {
    auto alive = this->alive;
    // Clears the flag on every way out, exceptions included, since the callers above wait until it
    // drops. It leaves the fetcher alone if that has been destroyed.
    struct Clear {
        DLCFetcher* fetcher;
        std::shared_ptr<bool> alive;
        ~Clear() {
            if (*alive) fetcher->fetchingDatasheet = false;
        }
    } clear{this, alive};
    auto downloader = GetAsyncDownloader(dlcConfig->StorageConfig().GetProviderType());
    const std::string version = dlcConfig->DLCInfo().CurrentRemoteVersion();
    auto fetch = downloader->FetchRemoteDLCVersionDatasheet(version);
    auto sheet = co_await fetch;
    if (!*alive) co_return;
    remoteDLCVersionDatasheet = sheet;
    if (sheet) {
        logger.Log(PackageLogTags::DLC,
                   "Successfully downloaded DLC datasheet version " + version + " from the remote server");
        persistedDLCVersionDatasheet = sheet;
        try {
            SavePersistedDlcVersionDatasheet();
        } catch (const std::exception& e) {
            // The sheet stays in use for this run; the next start fetches it again.
            logger.LogError(PackageLogTags::DLC,
                            std::string("Could not keep the DLC datasheet: ") + e.what());
        }
    } else {
        logger.LogError(PackageLogTags::DLC, "Could not find dlc version " + version + " in remote server");
    }
}

// Requires a kept sheet to be set, as the caller has just done. The folder is created first
// because no bundle may have been stored yet.
void DLCFetcher::SavePersistedDlcVersionDatasheet() {
    fs::create_directories(LocalBundleFolder());
    const std::string text = persistedDLCVersionDatasheet->ToJson();
    engine::WriteFileAtomically(DatasheetFile(), text.data(), text.size());
}

// Collects direct and indirect dependencies with a work list. If A needs B and C, and B needs C,
// then C is taken, B is taken and adds C again, and the repeat is dropped, giving B and C. The
// same test ends cycles.
std::set<std::string> DLCFetcher::GetRemoteBundleDependencies(const std::string& bundleName) const {
    std::set<std::string> all;
    std::vector<std::string> pending;
    try {
        pending = BundleResources::GetBundleDependencies(bundleName);
    } catch (const std::exception&) {
        return all;
    }
    while (!pending.empty()) {
        std::string name = pending.back();
        pending.pop_back();
        if (!all.insert(name).second) continue;
        // A dependency whose own list cannot be read stays in the result but adds nothing further.
        try {
            for (auto& next : BundleResources::GetBundleDependencies(name)) pending.push_back(next);
        } catch (const std::exception&) {
        }
    }
    return all;
}

engine::Task<std::shared_ptr<IBundleDownloadRequest>> DLCFetcher::FetchDLC(std::string dlcName,
                                                                           bool loadBundle,
                                                                           bool fetchRemoteDependencies) {
    auto alive = this->alive;
    auto busy = [this, alive, dlcName] { return *alive && fetching.count(dlcName) > 0; };
    // Two fetches of one bundle would write the same files, so a second caller waits here and then
    // makes its own pass, which finds the content current if the first one succeeded.
    co_await engine::WaitWhile(busy);
    if (!*alive) throw DLCDownloadException("Could not fetch asset bundle " + dlcName);
    fetching.insert(dlcName);
    // Releases the name when this coroutine ends, by result or by exception; otherwise later
    // fetches of the bundle would wait forever. The await in the return statement keeps it in
    // place until FetchOne is done.
    struct Done {
        DLCFetcher* fetcher;
        std::shared_ptr<bool> alive;
        std::string name;
        ~Done() {
            if (*alive) fetcher->fetching.erase(name);
        }
    } done{this, alive, dlcName};
    auto fetch = FetchOne(dlcName, loadBundle, fetchRemoteDependencies);
    co_return co_await fetch;
}

// Runs under the name reservation made by FetchDLC and should be reached through it. It returns a
// request with its path set, or throws DLCDownloadException for a bundle that cannot be had.
engine::Task<std::shared_ptr<IBundleDownloadRequest>> DLCFetcher::FetchOne(std::string dlcName,
                                                                           bool loadBundle,
                                                                           bool fetchRemoteDependencies) {
    auto alive = this->alive;
    // The result is not needed here: if the download fails, GetReliableDatasheet falls back to the
    // kept or the configured sheet.
    auto sheetFetch = FetchDLCVersionDatasheetFromServer();
    co_await sheetFetch;
    if (!*alive) throw DLCDownloadException("Could not fetch asset bundle " + dlcName);
    auto entry = GetReliableDatasheet().FindMetadata(dlcName);
    // Created even when the bundle is not listed, so that this failure is recorded too. A new
    // attempt replaces the record of an earlier one.
    auto record =
        std::make_shared<DownloadInfo>(dlcName, entry ? static_cast<double>(entry->DLCSize()) : 0.0);
    currentDownloadInfos[dlcName] = record;
    // Marks the record as failed and builds the exception for the caller to throw. An empty text
    // means the cause has been reported further down, which avoids a second log line.
    auto fail = [&](const std::string& why) {
        record->HasBeenAnError();
        if (!why.empty()) logger.LogError(PackageLogTags::DLC, why);
        return DLCDownloadException("Could not fetch asset bundle " + dlcName);
    };
    if (!entry) throw fail("The datasheet in use does not list the bundle " + dlcName);
    if (!IsSafeDLCName(entry->ProcessedDLCName()))
        throw fail("refused bundle name '" + dlcName + "': it is not a plain file name");
    auto downloader = GetAsyncDownloader(dlcConfig->StorageConfig().GetProviderType());
    auto local = GetLocalDlcMetadata(*entry);

    if (fetchRemoteDependencies) {
        for (const auto& name : GetRemoteBundleDependencies(dlcName)) {
            if (!IsRemoteBundle(name) || IsBundleDownloaded(name)) continue;
            try {
                // Passes false because the set already contains the indirect dependencies. They
                // are fetched before the bundle itself, so its path is announced once they are in
                // place.
                auto dependency = FetchDLC(name, loadBundle, false);
                co_await dependency;
            } catch (const DLCDownloadException&) {
                throw fail("");
            }
            if (!*alive) throw DLCDownloadException("Could not fetch asset bundle " + dlcName);
        }
    }

    // Three independent reasons to transfer: a newer version, a different integrity value, or
    // content missing from the device. Version 3 on both sides with differing integrity values is
    // therefore fetched again, and so is a bundle whose unpacked folder has lost its manifest.
    const bool changed = downloader->IsMetadataChanged(local, entry);
    const bool equal = (local ? local->IntegrityValue() : std::string()) == entry->IntegrityValue();
    std::error_code ec;
    const std::string file = GetLocalBundleFilePath(*entry);
    const bool onDevice =
        fs::exists(file, ec) && GetBundleSize(file) == entry->DLCSize() &&
        fs::exists(fs::path(GetLocalBundleFolderPath(*entry)) / engine::AssetBundle::kManifestFile, ec);
    bool ok = true;
    if (changed || !equal || !onDevice) {
        if (!changed && !equal) {
            logger.LogError(PackageLogTags::DLC,
                            "local DLC metadata " + dlcName +
                                " has same version but different integrity value from remote "
                                "metadata. Overriding local metadata.");
        }
        auto transfer = downloader->FetchAssetBundleRemoteAsync(entry->DLCName(), local, entry);
        // Polled once per frame rather than awaited, so that the record shows the progress while
        // the transfer runs.
        while (!transfer.IsCompleted()) {
            record->UpdateDownloadPercentage(downloader->DownloadPercentage());
            co_await engine::NextFrame();
        }
        // The order matters: the result is read after faults and cancellation are ruled out, and
        // both count as a failed fetch.
        ok = !transfer.IsFaulted() && !transfer.IsCanceled() && transfer.Result();
        if (transfer.IsFaulted()) transfer.Exception();
        // The comparison above may have cached the size of the previous file, which the transfer
        // has replaced.
        bundleSizeCache.erase(file);
    } else {
        record->UpdateDownloadPercentage(1);
    }
    if (!*alive) throw DLCDownloadException("Could not fetch asset bundle " + dlcName);
    if (!ok) throw fail("");
    record->UpdateDownloadPercentage(1);
    auto request = RequestFor(dlcName);
    // The path has to be set before LoadFromPath, which reads it. Callers that already hold this
    // request are signalled here.
    request->SetAssetBundlePath(GetLocalBundleFolderPath(*entry));
    if (loadBundle) request->LoadFromPath();
    // Listeners run during the calls above, so the entry is erased only if it is still this
    // fetch's own record and not one put there since.
    if (auto it = currentDownloadInfos.find(dlcName);
        it != currentDownloadInfos.end() && it->second == record)
        currentDownloadInfos.erase(it);
    bundleSizeCache[file] = StorageService::StorageServiceUtils::GetSize(fs::path(file));
    co_return request;
}

// Yields no value when the remote sheet is unavailable, and throws when the sheet lacks the group
// or a bundle fails. Bundles are fetched in sequence, so a failure stops the remaining ones, while
// those already fetched stay on the device.
engine::Task<std::optional<std::vector<std::shared_ptr<IBundleDownloadRequest>>>> DLCFetcher::FetchDLCGroup(
    const DLCGroupData& dlcGroupData, bool loadBundles, bool fetchRemoteDependencies) {
    // Copied before the first await, because the reference parameter does not keep the caller's
    // group alive while this task is suspended.
    const std::string groupID = dlcGroupData.GroupID();
    auto alive = this->alive;
    auto sheetFetch = FetchDLCVersionDatasheetFromServer();
    auto remote = co_await sheetFetch;
    if (!remote || !*alive) co_return std::nullopt;
    const auto* group = remote->FindGroup(groupID);
    if (!group) throw DLCDownloadException("The remote datasheet does not list the group " + groupID);
    std::vector<std::string> names;
    for (const auto& bundle : group->RemoteBundlesMetada()) names.push_back(bundle->DLCName());
    std::vector<std::shared_ptr<IBundleDownloadRequest>> requests;
    for (const auto& name : names) {
        auto fetch = FetchDLC(name, loadBundles, fetchRemoteDependencies);
        auto request = co_await fetch;
        if (!request || !request->IsBundleFetched())
            throw DLCDownloadException("Could not fetch asset bundle " + name);
        requests.push_back(std::move(request));
    }
    co_return requests;
}

engine::Task<std::optional<std::vector<std::shared_ptr<IBundleDownloadRequest>>>>
DLCFetcher::FetchRemoteBundlesAsync(bool loadBundles, bool fetchRemoteDependencies) {
    auto sheetFetch = FetchDLCVersionDatasheetFromServer();
    auto remote = co_await sheetFetch;
    if (!remote) co_return std::nullopt;
    std::vector<std::shared_ptr<IBundleDownloadRequest>> all;
    // A local copy, so the references passed to FetchDLCGroup stay valid across the awaits in the
    // loop.
    const auto groups = remote->GroupDatas();
    for (const auto& group : groups) {
        auto fetch = FetchDLCGroup(group, loadBundles, fetchRemoteDependencies);
        auto requests = co_await fetch;
        if (requests) all.insert(all.end(), requests->begin(), requests->end());
    }
    // A sheet without groups gives an empty list, which differs from the missing value returned
    // when there is no sheet. An exception from one group ends the whole run.
    co_return all;
}

// Removes the packed file, the unpacked folder and the metadata of the bundles in the configured
// datasheet. The kept datasheet file is not touched.
void DLCFetcher::DeleteAllDownloadedBundles() {
    int count = 0;
    for (const auto& group : dlcConfig->CurrentPlatformDatasheet().GroupDatas()) {
        for (const auto& bundle : group.RemoteBundlesMetada()) {
            // These names become targets of a recursive delete, so one that is not a plain file
            // name is passed over.
            if (!IsSafeDLCName(bundle->ProcessedDLCName())) continue;
            const fs::path file = GetLocalBundleFilePath(*bundle);
            if (fs::exists(file)) {
                fs::remove(file);
                // Counts packed files; a leftover folder without its packed file is removed but
                // does not add to the logged number.
                ++count;
            }
            fs::remove_all(GetLocalBundleFolderPath(*bundle));
            dlcMetadataPersistence.DeleteMetadata(GetLocalDlcMetadataPath(*bundle));
        }
    }
    // Both caches describe files that are now gone. Old requests would hand out paths to deleted
    // folders, and old sizes could make a later file look right or wrong.
    localDownloadRequests.clear();
    bundleSizeCache.clear();
    logger.Log(PackageLogTags::DLC,
               engine::Format("Deleted all {0} bundles found in local folder.", std::to_string(count)));
}

}  // namespace ZizivodiVuruv::DownloadableContent
