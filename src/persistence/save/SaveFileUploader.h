#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/DateTime.h"
#include "persistence/IDatabaseProvider.h"
#include "services/storage/IStorageService.h"

namespace Voredude::SaveService {

// Stores the save file in the cloud, at most once every 3 s of game time, one upload at a time.
//
// An upload runs at once when 3 s have passed since the last one began; otherwise one upload is
// scheduled 3000 ms later. Requests while one is scheduled or running are folded into it: the
// upload that follows carries the id and time of the latest request, which are those of the
// core row in the bytes it reads (the file read is queued behind every write made so far). The
// next upload starts only after the storage service has finished the previous one, so uploads
// never overlap and never land out of order.
class SaveFileUploader {
public:
    static constexpr float MinSecondsBetweenUploads = 3.0f;

    SaveFileUploader(Storage::IStorageService& storageService, std::string saveFileName,
                     ZizivodiVuruv::Database::IDatabaseProvider& databaseProvider, std::string guidKey,
                     std::string saveDateKey);
    ~SaveFileUploader();
    SaveFileUploader(const SaveFileUploader&) = delete;
    SaveFileUploader& operator=(const SaveFileUploader&) = delete;

    bool CanUpload() const;
    double TimeSinceLastUpload() const;
    bool IsUploadScheduled() const;
    bool IsUploading() const;

    void Upload(std::string id, engine::DateTime time);

    // An upload (scheduled earlier, or waiting for a running one) goes ahead only while the gate
    // answers true; otherwise it is dropped. The save service closes it while a comparison with
    // the cloud copy is unsettled.
    void SetGate(std::function<bool()> gate);

    // The custom metadata sent with every upload.
    std::map<std::string, std::string> Metadata() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace Voredude::SaveService
