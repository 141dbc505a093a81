#pragma once
// Small utilities of the cloud-storage library.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

#include "engine/core/TaskFwd.h"

namespace ZizivodiVuruv::StorageService {

class StorageServiceUtils {
public:
    // The bytes as text. Text files of the storage are UTF-8 (JSON is), so the bytes are taken
    // as they are: a name with letters beyond ASCII survives the trip.
    static std::string BytesToString(std::span<const uint8_t> bytes);
    // Watches one attempt: true when it had not ended when the watch stopped (a time-out). The
    // deadline is `timeoutSeconds` ahead and moves on whenever `progress` reports some; the
    // watch looks every 100 ms. Time is the engine's unscaled time.
    static engine::Task<bool> CheckTimeout(std::function<bool()> ended, std::function<bool()> faulted,
                                           float timeoutSeconds, std::function<bool()> progress);
    // Kilobytes, rounded to one decimal place, halves to the even digit.
    static double GetSize(std::span<const uint8_t> bytes);
    static double GetSizeOfLength(int64_t length);
    // The size in bytes of the local file (0 when it cannot be read).
    static int64_t GetSize(const std::filesystem::path& path);
    static bool IsNetworkAvailable();
    // Free space of the data folder's file system in megabytes of 1,000,000 bytes.
    static int32_t GetFreeSpaceInDisk();
    static std::string CheckSum(std::span<const uint8_t> bytes);
};

}  // namespace ZizivodiVuruv::StorageService
