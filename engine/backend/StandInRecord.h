#pragma once
// What the local stand-ins of outside services were sent, written for a person to read: one
// line per call, "<UTC time> <what> <details>", appended to a file of the current data folder.
// Writing never fails loudly and never writes to the engine log (the crash-report stand-in
// records error lines, so a log line from here could loop). Thread-safe.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine::backend {

// The file of that name in the current persistent data folder.
std::filesystem::path StandInRecordFile(std::string_view fileName);
// Appends "<UTC time> <line>" to it; a line break inside `line` is written as "\n".
void AppendStandInRecord(std::string_view fileName, std::string_view line);
// A text as it appears in a record: quoted, with quotes, backslashes and control characters
// escaped, so every record stays on one line.
std::string QuoteForRecord(std::string_view text);

}  // namespace engine::backend
