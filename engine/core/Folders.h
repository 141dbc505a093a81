#pragma once
// Where the game keeps its files:
// - persistent data: saves and preferences. `--data-dir` sets it; otherwise
//   $XDG_DATA_HOME/<name>, else $HOME/.local/share/<name>, with the application's folder name
//   (AppIdentity). Created on first use.
// - temporary cache: a private folder of this process (mkdtemp, 0700) in $XDG_RUNTIME_DIR when
//   that is a private folder of the user, else in "tmp" of the persistent data folder. Created on
//   first use (again if it was removed), removed when the process ends normally; folders that
//   killed runs left behind are removed at the next start (RemoveLeftoverTemporaryFolders) and
//   whenever a run makes its own.
// - streaming assets: the installed designer data, the `data/` folder next to the executable,
//   else the source tree's data folder the build was configured with.
// All paths are absolute. Safe to call from any thread.
#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

class Folders {
public:
    // An empty path restores the default (here and for the streaming assets).
    static void SetPersistentDataPath(const std::filesystem::path& path);
    static std::filesystem::path PersistentDataPath();
    static std::filesystem::path TemporaryCachePath();
    // Removes the temporary folders killed runs left behind (the ones no running process holds).
    static void RemoveLeftoverTemporaryFolders();
    static void SetStreamingAssetsPath(const std::filesystem::path& path);
    static std::filesystem::path StreamingAssetsPath();
};

// Whether a name may safely become a path below some folder: relative, components separated by
// '/', none of them empty, "." or "..", and no NUL or backslash anywhere.
bool IsSafeRelativePath(std::string_view relative);

// base / relative when the relative part passes IsSafeRelativePath, nothing otherwise.
std::optional<std::filesystem::path> SafeJoin(const std::filesystem::path& base, std::string_view relative);

}  // namespace engine
