#pragma once
// One operation of the cloud-storage stand-in: it ends once, with a result, an error group or a
// cancellation, on the main loop. Callers poll it (IsCompleted) or await Done().
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Task.h"

namespace engine::sdk {

// The backend's storage error: a numeric code and a text.
struct StorageError {
    static constexpr int ObjectNotFound = -13010;
    static constexpr int DownloadSizeExceeded = -13000;
    static constexpr int NetworkUnavailable = -13020;
    static constexpr int Unknown = -13030;
    static constexpr int Canceled = -13040;
    int code = Unknown;
    std::string message;
};

template <typename T>
class StorageTransfer {
public:
    bool IsCompleted() const { return completed_; }
    bool IsFaulted() const { return completed_ && !errors_.empty(); }
    bool IsCanceled() const { return completed_ && canceled_; }
    const std::vector<StorageError>& Errors() const { return errors_; }
    const std::optional<T>& Result() const { return result_; }
    // Completes once the transfer has ended.
    Task<> Done() {
        auto ended = [this] { return completed_; };
        co_await WaitUntil(ended);
    }

    void Succeed(T value) {
        if (completed_) return;
        result_ = std::move(value);
        completed_ = true;
    }
    void Fail(StorageError error) {
        if (completed_) return;
        errors_.push_back(std::move(error));
        completed_ = true;
    }
    void Cancel() {
        if (completed_) return;
        canceled_ = true;
        completed_ = true;
    }

private:
    bool completed_ = false;
    bool canceled_ = false;
    std::vector<StorageError> errors_;
    std::optional<T> result_;
};

template <typename T>
using StorageTransferPtr = std::shared_ptr<StorageTransfer<T>>;

}  // namespace engine::sdk
