#pragma once
// The panels of the download screen. A panel ends (Finished) when one of its buttons is pressed:
// the confirm button ends it confirmed, the cancel button not confirmed. The in-progress panel
// ends by itself when its download ends, confirmed when the group is then on the device.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TaskFwd.h"
#include "engine/scene/Behaviour.h"
#include "services/dlc/game/IDownloadableContentService.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace Voredude::DownloadableContent::UI {

class DLCPanel : public engine::Behaviour {
public:
    virtual bool Confirmed() const { return _confirmed; }
    virtual bool Denied() const { return !_confirmed; }
    virtual void Show() { _finished = false; }
    // Completes at the first frame at which the panel has ended.
    engine::Task<> Finished();
    void SetFinished(bool value) { _finished = value; }
    void SetConfirmed(bool value) { _confirmed = value; }
    bool IsFinished() const { return _finished; }
    void HandleConfirmButton();
    void HandleCancelButton();

    // Designer fields (either may be absent).
    engine::ui::Button* _confirmButton = nullptr;
    engine::ui::Button* _cancelButton = nullptr;

protected:
    void Awake() override;

    bool _finished = false;
    bool _confirmed = false;
};

class DLCPreDownloadPanel final : public DLCPanel {
public:
    static constexpr const char* SizeEntry = "pre_download_size";
    // The size in bytes, shown in megabytes of 1048576 bytes with two decimals.
    void SetSize(double downloadSize);

    engine::ui::Text* _sizeText = nullptr;
    std::string _screenTable;
};

class DLCInProgressPanel final : public DLCPanel {
public:
    static constexpr float SpeedUpdateInterval = 0.2f;

    void Setup(IDownloadableContentService* downloadableContentService, std::string bundleGroupName,
               const std::string& icon);
    void Show() override;
    engine::Task<> DownloadDLC();
    void UpdateDownloadLayout(float deltaTime);
    void UpdateSpeed(float deltaProgress, float deltaTime);
    static float PartialProgress(float progress, double bundleSize, double groupSize);
    // Why the last download did not end with the group on the device ("" when it did).
    const std::string& FailureReason() const { return _failureReason; }
    float Progress() const { return _progress; }

    engine::ui::Text* _speedText = nullptr;
    engine::ui::Text* _sizeProgressText = nullptr;
    engine::ui::Text* _percentText = nullptr;
    engine::ui::Image* _icon = nullptr;
    engine::ui::Image* _progressBar = nullptr;
    std::string _screenTable;

protected:
    void Update(float deltaTime) override;

private:
    IDownloadableContentService* _downloadableContentService = nullptr;
    std::string _bundleGroupName;
    double _dlcGroupSize = 0;
    float _timeElapsed = 0;
    float _previousSpeedProgress = 0;
    bool _downloadInProgress = false;
    std::vector<DLCMetadataPtr> _dlcsMetadata;
    std::vector<float> _downloadProgress;
    float _progress = 0;
    std::string _failureReason;
};

// The size of a group in bytes.
double TotalSize(const std::vector<DLCMetadataPtr>& dlcsMetadata);
// Megabytes of 1048576 bytes.
double ByteToMb(double sizeInBytes);
// Fixed two decimals with a decimal point, whatever the locale.
std::string TwoDecimals(double value);

}  // namespace Voredude::DownloadableContent::UI
