#include "engine/core/Folders.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>

#include "BuildPaths.h"
#include "engine/core/AppIdentity.h"
#include "engine/core/Log.h"

#ifndef ENGINE_SOURCE_DATA_DIR
#define ENGINE_SOURCE_DATA_DIR "data"
#endif

namespace engine {
namespace fs = std::filesystem;
namespace {

// Names the application's run folders, so leftovers of other programs are never touched.
std::string TemporaryPrefix() {
    return GetAppIdentity().folderName + "-run-";
}
constexpr const char* OwnerFile = ".owner";

// The process's temporary folder: made private (mkdtemp, mode 0700) with an unguessable name,
// and held by a lock on its ".owner" file for the life of the process, so a later run can tell
// the leftovers of killed runs from folders still in use. Removed at normal exit.
struct TemporaryFolder {
    fs::path path;
    int ownerFd = -1;
    void Release() {
        if (ownerFd >= 0) ::close(ownerFd);
        ownerFd = -1;
        if (path.empty()) return;
        std::error_code ec;
        fs::remove_all(path, ec);
        path.clear();
    }
    ~TemporaryFolder() { Release(); }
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

namespace {

// $XDG_RUNTIME_DIR when it is a private folder of this user, else "tmp" in the data folder:
// never a folder other users can plant names in.
fs::path TemporaryBase(FolderState& s) {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        struct stat info {};
        if (fs::path(runtime).is_absolute() && ::lstat(runtime, &info) == 0 && S_ISDIR(info.st_mode) &&
            info.st_uid == ::getuid() && (info.st_mode & 077) == 0)
            return runtime;
    }
    if (s.persistent.empty()) s.persistent = DefaultPersistentPath();
    fs::path base = s.persistent / "tmp";
    CreateFolder(base);
    return base;
}

// Folders of earlier runs whose owner no longer holds them (killed runs) go: they may hold
// copies of a save.
void RemoveLeftovers(const fs::path& base, const fs::path& own) {
    std::error_code ec;
    for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path folder = it->path();
        if (folder == own || folder.filename().string().rfind(TemporaryPrefix(), 0) != 0) continue;
        if (!it->is_directory(ec) || it->is_symlink(ec)) continue;
        int fd = ::open((folder / OwnerFile).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;  // not made by a run of this game, or still being set up
        const bool unused = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        ::close(fd);
        if (unused) fs::remove_all(folder, ec);
    }
}

}  // namespace

void Folders::RemoveLeftoverTemporaryFolders() {
    FolderState& s = State();
    std::lock_guard lock(s.mutex);
    RemoveLeftovers(TemporaryBase(s), s.temporary.path);
}

fs::path Folders::TemporaryCachePath() {
    FolderState& s = State();
    std::lock_guard lock(s.mutex);
    std::error_code ec;
    if (!s.temporary.path.empty() && fs::is_directory(fs::symlink_status(s.temporary.path, ec))) {
        return s.temporary.path;
    }
    s.temporary.Release();
    const fs::path base = TemporaryBase(s);
    std::string pattern = (base / (TemporaryPrefix() + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) {
        Log::Error("[Folders] Could not create a temporary folder in '" + base.string() +
                   "': " + std::strerror(errno));
        return base;
    }
    s.temporary.path = pattern;
    s.temporary.ownerFd = ::open((s.temporary.path / OwnerFile).c_str(),
                                 O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (s.temporary.ownerFd >= 0) ::flock(s.temporary.ownerFd, LOCK_EX | LOCK_NB);
    RemoveLeftovers(base, s.temporary.path);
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
