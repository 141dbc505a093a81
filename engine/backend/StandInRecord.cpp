/*
 * Turns each call into one timestamped line and appends it to a size-limited file. The text is
 * built first; then one mutex covers the space check, the rollover and the write, so lines from
 * different threads do not mix. File errors end in an error code or an unopened stream, and the
 * line is lost silently.
 */
#include "engine/backend/StandInRecord.h"

#include <cstdio>
#include <fstream>
#include <mutex>

#include "engine/core/Clock.h"
#include "engine/core/Folders.h"

namespace engine::backend {

namespace {
std::mutex g_recordMutex;
std::function<uintmax_t(const std::filesystem::path&)> g_freeSpaceProbe;

uintmax_t FreeSpace(const std::filesystem::path& folder) {
    if (g_freeSpaceProbe) return g_freeSpaceProbe(folder);
    std::error_code ec;
    const auto space = std::filesystem::space(folder, ec);
    // A failed query counts as a full disk, so the line is dropped.
    return ec ? 0 : space.available;
}
}  // namespace

void SetRecordFreeSpaceProbeForTesting(std::function<uintmax_t(const std::filesystem::path&)> probe) {
    std::lock_guard lock(g_recordMutex);
    g_freeSpaceProbe = std::move(probe);
}

std::filesystem::path StandInRecordFile(std::string_view fileName) {
    return Folders::PersistentDataPath() / std::filesystem::path(fileName);
}

void AppendStandInRecord(std::string_view fileName, std::string_view line) {
    std::string text = Clock::Current().UtcNow().ToString("yyyy'-'MM'-'dd'T'HH':'mm':'ss'Z'");
    text += ' ';
    for (char c : line) {
        // A CR is left out, so a CRLF break becomes a single "\n" mark.
        if (c == '\n') {
            text += "\\n";
        } else if (c != '\r') {
            text += c;
        }
    }
    text += '\n';
    std::lock_guard lock(g_recordMutex);
    std::error_code ignored;
    auto file = StandInRecordFile(fileName);
    std::filesystem::create_directories(file.parent_path(), ignored);
    // The save comes first: on a nearly full disk the line is dropped.
    if (FreeSpace(file.parent_path()) < MinFreeBytesForRecords + text.size()) return;
    std::error_code sizeError;
    const auto size = std::filesystem::file_size(file, sizeError);
    // With 262,000 bytes in the file, a line of 200 would pass the limit of 262,144, so the file
    // is renamed and the line opens a new one. A missing file sets sizeError and skips this.
    if (!sizeError && size + text.size() > MaxRecordFileBytes) {
        auto older = file;
        older += ".1";
        std::filesystem::rename(file, older, ignored);
    }
    // A single line over the limit is cut, leaving room for its line break.
    if (text.size() > MaxRecordFileBytes) text = text.substr(0, MaxRecordFileBytes - 1) + "\n";
    std::ofstream out(file, std::ios::app | std::ios::binary);
    if (out) out << text;
}

std::string QuoteForRecord(std::string_view text) {
    std::string out = "\"";
    // Unsigned, so that UTF-8 bytes from 0x80 up are not negative and taken for control characters
    // below.
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                    out += buffer;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
    return out;
}

}  // namespace engine::backend
