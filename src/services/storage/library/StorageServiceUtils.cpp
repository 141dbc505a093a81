/*
 * Measures sizes, free space and checksums, and watches a running attempt, keeping no state
 * between calls. A file-system error yields 0 rather than an exception. CheckTimeout alone waits,
 * looking again and again until its callbacks or the deadline stop it.
 */
#include "services/storage/library/StorageServiceUtils.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Task.h"
#include "engine/net/Network.h"

namespace ZizivodiVuruv::StorageService {

std::string StorageServiceUtils::BytesToString(std::span<const uint8_t> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

engine::Task<bool> StorageServiceUtils::CheckTimeout(std::function<bool()> ended,
                                                     std::function<bool()> faulted, float timeoutSeconds,
                                                     std::function<bool()> progress) {
    double deadline = engine::Time::RealtimeSinceStartup() + timeoutSeconds;
    while (!ended()) {
        const double now = engine::Time::RealtimeSinceStartup();
        if (deadline <= now || faulted()) break;
        // The deadline restarts from now instead of growing: with 30 s allowed, progress seen at
        // 12 s moves it to 42 s. An expired deadline is tested first, so progress on that same
        // look comes too late.
        if (progress && progress()) deadline = now + timeoutSeconds;
        co_await engine::DelayRealtime(100);
    }
    // Asked anew, so an attempt that both faulted and ended is no time-out.
    co_return !ended();
}

double StorageServiceUtils::GetSizeOfLength(int64_t length) {
    const double kilobytes = static_cast<double>(length) / 1024.0;
    // Halves go to the even digit, as the invariant rounding does.
    return std::nearbyint(kilobytes * 10.0) / 10.0;
}

double StorageServiceUtils::GetSize(std::span<const uint8_t> bytes) {
    return GetSizeOfLength(static_cast<int64_t>(bytes.size()));
}

int64_t StorageServiceUtils::GetSize(const std::filesystem::path& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : static_cast<int64_t>(size);
}

bool StorageServiceUtils::IsNetworkAvailable() {
    return engine::Network::IsReachable();
}

int32_t StorageServiceUtils::GetFreeSpaceInDisk() {
    std::error_code ec;
    const auto space = std::filesystem::space(engine::Folders::PersistentDataPath(), ec);
    if (ec) return 0;
    const auto megabytes = space.available / 1'000'000;
    return megabytes > 2147483647u ? 2147483647 : static_cast<int32_t>(megabytes);
}

// Each byte loses its top bit and is weighted by its place, counted from 1; the sum wraps at 2^32.
// The digits run from the lowest four bits up, with 10 to 15 written as ':' to '?'. The single
// byte 65 sums to 0x41 and gives "14000000".
std::string StorageServiceUtils::CheckSum(std::span<const uint8_t> bytes) {
    uint32_t sum = 0;
    for (size_t i = 0; i < bytes.size(); ++i)
        sum += static_cast<uint32_t>(bytes[i] & 127) * static_cast<uint32_t>(i + 1);
    std::string text;
    for (int k = 0; k < 8; ++k) text += static_cast<char>(48 + ((sum >> (4 * k)) & 15));
    return text;
}

}  // namespace ZizivodiVuruv::StorageService
