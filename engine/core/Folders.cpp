#include "engine/core/Folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>

#include "engine/core/AppIdentity.h"
#include "engine/core/Log.h"

#ifndef ENGINE_SOURCE_DATA_DIR
#define ENGINE_SOURCE_DATA_DIR "data"
#endif

namespace engine {
namespace fs = std::filesystem;
namespace {

// Removes the process's temporary folder at normal exit.
struct TemporaryFolder {
    fs::path path;
    ~TemporaryFolder() {
        if (path.empty()) return;
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

struct FolderState {
    std::mutex mutex;
    fs::path persistent;
    bool persistentCreated = false;
    fs::path streaming;
    TemporaryFolder temporary;
};

FolderState& State() {
    static FolderState state;
    return state;
}

fs::path DefaultPersistentPath() {
    const std::string& name = GetAppIdentity().folderName;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / name;
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
    }
    if (home && *home) return fs::path(home) / ".local" / "share" / name;
    return fs::current_path() / (name + "-data");
}

void CreateFolder(const fs::path& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) Log::Error("[Folders] Could not create folder '" + path.string() + "': " + ec.message());
}

}  // namespace

void Folders::SetPersistentDataPath(const fs::path& path) {
    FolderState& s = State();
    std::lock_guard lock(s.mutex);
    s.persistent = path.empty() ? path : fs::absolute(path);  // empty: back to the default
    s.persistentCreated = false;
}

fs::path Folders::PersistentDataPath() {
    FolderState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.persistent.empty()) s.persistent = DefaultPersistentPath();
    if (!s.persistentCreated) {
        CreateFolder(s.persistent);
        s.persistentCreated = true;
    }
    return s.persistent;
}

fs::path Folders::TemporaryCachePath() {
    FolderState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.temporary.path.empty()) {
        std::error_code ec;
        fs::path base = fs::temp_directory_path(ec);
        if (ec) base = "/tmp";
        s.temporary.path = base / (GetAppIdentity().folderName + "-" + std::to_string(getpid()));
        CreateFolder(s.temporary.path);
    }
    return s.temporary.path;
}

void Folders::SetStreamingAssetsPath(const fs::path& path) {
    FolderState& s = State();
    std::lock_guard lock(s.mutex);
    s.streaming = path.empty() ? path : fs::absolute(path);
}

fs::path Folders::StreamingAssetsPath() {
    FolderState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.streaming.empty()) return s.streaming;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path installed = exe.parent_path() / "data";
        if (fs::is_directory(installed, ec)) return s.streaming = installed;
    }
    return s.streaming = fs::absolute(ENGINE_SOURCE_DATA_DIR);
}

bool IsSafeRelativePath(std::string_view relative) {
    if (relative.empty() || relative.front() == '/') return false;
    if (relative.find('\0') != std::string_view::npos || relative.find('\\') != std::string_view::npos)
        return false;
    size_t start = 0;
    while (true) {
        size_t end = relative.find('/', start);
        std::string_view part = relative.substr(start, end == std::string_view::npos ? end : end - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

std::optional<fs::path> SafeJoin(const fs::path& base, std::string_view relative) {
    if (!IsSafeRelativePath(relative)) return std::nullopt;
    return base / fs::path(std::string(relative));
}

}  // namespace engine
