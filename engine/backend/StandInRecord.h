#pragma once
// What the local stand-ins of outside services were sent, written for a person to read: one
// line per call, "<UTC time> <what> <details>", appended to a file of the current data folder.
// Writing never fails loudly and never writes to the engine log (the crash-report stand-in
// records error lines, so a log line from here could loop). Thread-safe.
//
// Records are diagnostics and must never take the space the save needs: a file is kept under
// MaxRecordFileBytes (when it is full it becomes "<name>.1", replacing the older one, and a new
// file starts), and nothing is written while the data folder's disk has less than
// MinFreeBytesForRecords free.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine::backend {

inline constexpr uintmax_t MaxRecordFileBytes = 256u << 10;
inline constexpr uintmax_t MinFreeBytesForRecords = 16u << 20;

// The file of that name in the current persistent data folder.
std::filesystem::path StandInRecordFile(std::string_view fileName);
// Appends "<UTC time> <line>" to it; a line break inside `line` is written as "\n".
void AppendStandInRecord(std::string_view fileName, std::string_view line);
// Tests: the free space a record write sees, in place of the disk's own (none: the disk's).
void SetRecordFreeSpaceProbeForTesting(std::function<uintmax_t(const std::filesystem::path&)> probe);

// A text as it appears in a record: quoted, with quotes, backslashes and control characters
// escaped, so every record stays on one line.
std::string QuoteForRecord(std::string_view text);

}  // namespace engine::backend
