/*
 * Runs the panels of the download screen by flags: buttons or the end of a download set _finished
 * and _confirmed, and Finished polls the first of them. The in-progress panel needs Setup before
 * Show, because Show starts the download of the group that Setup stored. While that download runs,
 * Update turns the service's progress records into one fraction of the whole group, from which the
 * bar, sizes, percentage and speed are all drawn.
 */
#include "services/dlc/ui/DLCPanels.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/GameServices.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/render/EmojiSprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/storage/library/StorageServiceUtils.h"
#include "ui/framework/localization/ILocalizationService.h"

namespace Voredude::DownloadableContent::UI {

using ServiceLocator::GameServices;

namespace {

// The fallback is used when there is no localization service, when the text is empty, or when the
// lookup merely hands back the entry's own name.
std::string Localized(const std::string& table, const std::string& entry,
                      const engine::localization::Arguments* args, const std::string& fallback) {
    if (auto* texts = GameServices::GetService<Localization::ILocalizationService>()) {
        std::string text = texts->GetLocalizedString(table, entry, args);
        if (!text.empty() && text != entry) return text;
    }
    return fallback;
}

}  // namespace

// Entries must not be null, as each one is dereferenced.
double TotalSize(const std::vector<DLCMetadataPtr>& dlcsMetadata) {
    double total = 0;
    for (const auto& m : dlcsMetadata) total += static_cast<double>(m->DLCSize());
    return total;
}

double ByteToMb(double sizeInBytes) {
    return sizeInBytes / 1048576.0;
}

std::string TwoDecimals(double value) {
    char buffer[64];
    // A value too long for the buffer makes to_chars report an error, and the text becomes "0.00".
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 2);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0.00");
}

// ---------------------------------------------------------------------------------------------

void DLCPanel::Awake() {
    if (_confirmButton) _confirmButton->OnClick().AddListener([this] { HandleConfirmButton(); });
    if (_cancelButton) _cancelButton->OnClick().AddListener([this] { HandleCancelButton(); });
}

// Whatever sets the flag ends the panel, be it a button, SetFinished or the end of the download.
engine::Task<> DLCPanel::Finished() {
    auto ended = [this] { return _finished; };
    co_await engine::WaitUntil(ended);
}

void DLCPanel::HandleConfirmButton() {
    _finished = true;
    _confirmed = true;
}

void DLCPanel::HandleCancelButton() {
    _finished = true;
    _confirmed = false;
}

// The number is formatted once and passed as text, so the localized line and the fallback show the
// same digits: 5767168 bytes become "5.50".
void DLCPreDownloadPanel::SetSize(double downloadSize) {
    const std::string size = TwoDecimals(ByteToMb(downloadSize));
    engine::localization::Arguments args{{"size", size}};
    if (_sizeText)
        _sizeText->SetText(Localized(_screenTable, SizeEntry, &args, "Download size: " + size + " MB"));
}

// ---------------------------------------------------------------------------------------------

void DLCInProgressPanel::Setup(IDownloadableContentService* service, std::string bundleGroupName,
                               const std::string& icon) {
    _downloadableContentService = service;
    _bundleGroupName = std::move(bundleGroupName);
    _dlcsMetadata = service ? service->GetBundleGroupData(_bundleGroupName) : std::vector<DLCMetadataPtr>{};
    // One slot per bundle, at the same index as in _dlcsMetadata; the layout and the end of the
    // download rely on the two matching.
    _downloadProgress.assign(_dlcsMetadata.size(), 0.0f);
    _dlcGroupSize = TotalSize(_dlcsMetadata);
    if (_icon && !icon.empty()) _icon->SetSprite(engine::EmojiSprites::Get(icon));
}

void DLCInProgressPanel::Show() {
    _finished = false;
    // A delta of 0 repaints the panel without advancing the speed timer.
    UpdateDownloadLayout(0);
    auto download = [this]() -> engine::Task<> { return DownloadDLC(); };
    StartTask(download).Forget();
}

void DLCInProgressPanel::Update(float deltaTime) {
    if (_downloadInProgress) UpdateDownloadLayout(deltaTime);
}

engine::Task<> DLCInProgressPanel::DownloadDLC() {
    _downloadInProgress = true;
    _failureReason.clear();
    bool failed = false;
    try {
        if (!_downloadableContentService) throw std::runtime_error("no downloadable-content service");
        // The download goes on if the screen closes before it ends: it runs outside the panel's life.
        auto fetch = [this] {
            // The scope ends when the lambda returns, so it covers the start of the task and not
            // the co_await below.
            engine::CancellationScope outside(engine::CancellationToken::None());
            return _downloadableContentService->TryFetchBundleGroup(_bundleGroupName);
        }();
        co_await fetch;
    } catch (const engine::OperationCanceledException&) {
        // Cancellation is not a failed download: it passes through, and none of the results below
        // are set.
        throw;
    } catch (const std::exception& e) {
        failed = true;
        engine::Log::Error(std::string("[DownloadableContentScreen] The download of ") + _bundleGroupName +
                           " failed: " + e.what());
    }
    // Cleared first so that Update stops repainting; the calls below then draw the final state and
    // a speed of zero.
    _downloadInProgress = false;
    UpdateDownloadLayout(0);
    UpdateSpeed(0, 0);
    // A fetch that ends without an exception may have fetched nothing, for example offline, so the
    // device is asked again.
    _confirmed = !failed && _downloadableContentService &&
                 _downloadableContentService->IsBundleGroupDownloaded(_bundleGroupName);
    if (_confirmed) {
        // Every bundle is on the device: each counts whole, also one whose record went before
        // the panel saw its last fraction.
        for (size_t i = 0; i < _dlcsMetadata.size(); ++i)
            _downloadProgress[i] =
                PartialProgress(1, static_cast<double>(_dlcsMetadata[i]->DLCSize()), _dlcGroupSize);
        UpdateDownloadLayout(0);
    } else {
        // Being offline takes precedence, even when the transfer threw. "unavailable" means the
        // fetch ended normally but the group is still not on the device.
        if (!ZizivodiVuruv::StorageService::StorageServiceUtils::IsNetworkAvailable()) {
            _failureReason = "offline";
        } else {
            _failureReason = failed ? "failed" : "unavailable";
        }
    }
    // Set last: whoever awaits Finished then finds _confirmed and _failureReason already settled.
    _finished = true;
}

// The bundle's weight in the group times its own progress: 30 MB of a 120 MB group, half
// transferred, gives 0.25 * 0.5 = 0.125.
float DLCInProgressPanel::PartialProgress(float progress, double bundleSize, double groupSize) {
    // Covers a group that is empty or has no size, which would otherwise divide by zero.
    if (!(groupSize > 0)) return 0;
    return static_cast<float>(bundleSize / groupSize) * progress;
}

void DLCInProgressPanel::UpdateDownloadLayout(float deltaTime) {
    for (size_t i = 0; i < _dlcsMetadata.size(); ++i) {
        std::shared_ptr<DownloadInfo> info;
        // A bundle without a record keeps its last value, so the bar does not drop back when a
        // record disappears.
        if (_downloadableContentService &&
            _downloadableContentService->TryGetDownloadInfo(_dlcsMetadata[i]->DLCName(), info) && info) {
            // The record's size comes from the sheet in use, the group's from the built-in one:
            // a share never goes past the bundle's part of the bar.
            const float share =
                PartialProgress(1, static_cast<double>(_dlcsMetadata[i]->DLCSize()), _dlcGroupSize);
            // Example: a 100 MB bundle in a 400 MB group has a share of 0.25. If its record says
            // 200 MB at 0.8, the result would be 0.4 and is cut to 0.25.
            _downloadProgress[i] =
                std::clamp(PartialProgress(info->DownloadProgress(), info->BundleTotalSize(), _dlcGroupSize),
                           0.0f, share);
        }
    }
    float sum = 0;
    for (float p : _downloadProgress) sum += p;
    // Adding rounded floats can end slightly above 1, which would show more than the whole group.
    sum = std::clamp(sum, 0.0f, 1.0f);
    _progress = sum;
    if (_progressBar) _progressBar->SetFillAmount(sum);
    _timeElapsed += deltaTime;
    // Speed is measured over more than 0.2 seconds at a time rather than per frame, from the
    // progress gained since the previous measurement.
    if (_timeElapsed > SpeedUpdateInterval) {
        UpdateSpeed(sum - _previousSpeedProgress, _timeElapsed);
        _previousSpeedProgress = sum;
        _timeElapsed = 0;
    }
    if (_sizeProgressText)
        _sizeProgressText->SetText(TwoDecimals(ByteToMb(_dlcGroupSize * sum)) + "/" +
                                   TwoDecimals(ByteToMb(_dlcGroupSize)) + " MB");
    if (_percentText) {
        // Halves go to the even neighbour; at least two digits.
        const long percent = std::lrint(static_cast<double>(sum) * 100.0);
        // For example, 0.125 gives 12.5 and shows "12%", while 0.07 shows "07%".
        std::string digits = std::to_string(percent);
        if (digits.size() < 2) digits = "0" + digits;
        _percentText->SetText(digits + "%");
    }
}

// Progress is a fraction of the group, so it is scaled back to bytes first: 0.01 of a 100 MB group
// in 0.25 seconds is 4.00 MB / sec. A time of zero shows 0.00 instead of dividing by it.
void DLCInProgressPanel::UpdateSpeed(float deltaProgress, float deltaTime) {
    const double speed = deltaTime > 0 ? _dlcGroupSize * deltaProgress / deltaTime / 1048576.0 : 0.0;
    if (_speedText) _speedText->SetText(TwoDecimals(speed) + " MB / sec");
}

}  // namespace Voredude::DownloadableContent::UI
