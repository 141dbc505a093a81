#include "engine/backend/StandInRecord.h"

#include <cstdio>
#include <fstream>
#include <mutex>

#include "engine/core/Clock.h"
#include "engine/core/Folders.h"

namespace engine::backend {

namespace {
std::mutex g_recordMutex;
}

std::filesystem::path StandInRecordFile(std::string_view fileName) {
    return Folders::PersistentDataPath() / std::filesystem::path(fileName);
}

void AppendStandInRecord(std::string_view fileName, std::string_view line) {
    std::string text = Clock::Current().UtcNow().ToString("yyyy'-'MM'-'dd'T'HH':'mm':'ss'Z'");
    text += ' ';
    for (char c : line) {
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
    std::ofstream out(file, std::ios::app | std::ios::binary);
    if (out) out << text;
}

std::string QuoteForRecord(std::string_view text) {
    std::string out = "\"";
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
