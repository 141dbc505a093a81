/*
 * Loads a JSON object into memory, answers typed reads from it and writes the whole object back
 * after a change. Once the constructor has run Load, access to the values happens under mutex_.
 * Setters go through Store, and Store, the deletes and Save share WriteLocked, which expects the
 * caller to hold the mutex. The dirty_ flag is raised before a write and lowered only after the
 * file was replaced, so a failed write can be retried.
 */
#include "engine/core/Preferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <system_error>

#include "engine/core/Folders.h"
#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// Call this right after the failing call, since later calls may change errno.
std::string ErrnoText() {
    return std::strerror(errno);
}

bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        // write may take fewer bytes than asked: if 60 of 100 go out, the next round sends 40 from
        // offset 60. An interrupted call is repeated.
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// A name beside `file` that is not taken, for a file moved aside.
fs::path AsideName(const fs::path& file) {
    fs::path aside = file;
    aside += ".corrupt";
    std::error_code ec;
    // Tries "prefs.json.corrupt", then ".corrupt.1", ".corrupt.2" and so on, so earlier set-aside
    // files are kept. If the check itself fails, exists returns false and the loop ends.
    for (int n = 1; fs::exists(aside, ec); ++n) {
        aside = file;
        aside += ".corrupt." + std::to_string(n);
    }
    return aside;
}

}  // namespace

Preferences::Preferences(fs::path file) : file_(std::move(file)) {
    Load();
}

Preferences& Preferences::Instance() {
    // One instance per folder, each kept for the whole run: when the persistent folder is
    // set (again) after a first call, values must go to the new folder, while code that
    // took the earlier instance may still hold it.
    static std::mutex instancesMutex;
    static std::map<fs::path, std::unique_ptr<Preferences>> instances;
    fs::path file = Folders::PersistentDataPath() / "prefs.json";
    std::lock_guard lock(instancesMutex);
    auto& instance = instances[file];
    // Done under instancesMutex, so two threads asking for a new folder cannot both load its file.
    if (!instance) instance = std::make_unique<Preferences>(file);
    return *instance;
}

void Preferences::Load() {
    std::error_code ec;
    // Only a file known to be missing returns here; if the check fails, the code goes on and
    // treats the file as unreadable should opening fail.
    if (!fs::exists(file_, ec) && !ec) return;  // first run: nothing stored yet
    std::string problem;
    try {
        std::ifstream in(file_, std::ios::binary);
        if (!in) throw std::runtime_error("cannot open the file");
        std::stringstream text;
        text << in.rdbuf();
        if (in.bad()) throw std::runtime_error("cannot read the file");
        // An empty file fails to parse and is moved aside like a damaged one.
        nlohmann::json parsed = nlohmann::json::parse(text.str());
        // Valid JSON such as [1, 2] is refused too, because the getters look values up by key.
        if (!parsed.is_object()) throw std::runtime_error("the top level is not an object");
        values_ = std::move(parsed);
        return;
    } catch (const std::exception& e) {
        problem = e.what();
    }
    values_ = nlohmann::json::object();
    fs::path aside = AsideName(file_);
    fs::rename(file_, aside, ec);
    if (ec) {
        Log::Error("[Preferences] Could not read preferences file '" + file_.string() + "' (" + problem +
                   ") and could not move it aside: " + ec.message() + "; starting with empty preferences");
    } else {
        Log::Error("[Preferences] Could not read preferences file '" + file_.string() + "' (" + problem +
                   "); moved it to '" + aside.string() + "' and starting with empty preferences");
    }
}

bool Preferences::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    // True whatever the stored type, so a typed getter may still return its default for this key.
    return values_.contains(key);
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_string()) return std::string(defaultValue);
    return it->get<std::string>();
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_number_integer()) return defaultValue;
    // The JSON parser keeps non-negative integers as unsigned and negative ones as signed, so each
    // form needs its own range check. A stored 3000000000 exceeds the int maximum and gives the
    // default instead of wrapping.
    if (it->is_number_unsigned()) {
        auto v = it->get<uint64_t>();
        return v <= static_cast<uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(v)
                                                                           : defaultValue;
    }
    auto v = it->get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return defaultValue;
    return static_cast<int>(v);
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    // A whole number stored by SetInt is not a float here and gives the default.
    if (it == values_.end() || !it->is_number_float()) return defaultValue;
    return static_cast<float>(it->get<double>());
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    Store(key, std::string(value));
}

void Preferences::SetInt(std::string_view key, int value) {
    Store(key, value);
}

void Preferences::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log::Error("[Preferences] Refused to store a value that is not a finite number under '" +
                   std::string(key) + "'");
        return;
    }
    // Widening to double is exact, so GetFloat gets the same float back.
    Store(key, static_cast<double>(value));
}

void Preferences::Store(std::string_view key, nlohmann::json value) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    // Skips the disk write when nothing changed, unless an earlier write is still owed. The type
    // is compared as well because the library treats 1 and 1.0 as equal; without that, SetFloat of
    // 1 over an int 1 would be dropped and GetFloat would return its default.
    if (it != values_.end() && *it == value && it->type() == value.type() && !dirty_) return;
    values_[std::string(key)] = std::move(value);
    WriteLocked();
}

void Preferences::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    WriteLocked();
}

void Preferences::DeleteAll() {
    std::lock_guard lock(mutex_);
    // An empty object rather than null, the form the file must have to load again.
    values_ = nlohmann::json::object();
    WriteLocked();
}

bool Preferences::Save() {
    std::lock_guard lock(mutex_);
    return dirty_ ? WriteLocked() : true;
}

bool Preferences::WriteLocked() {
    // Set before the first step that can fail, so the early returns below leave it raised.
    dirty_ = true;
    const std::string data = values_.dump(2) + "\n";
    fs::path folder = file_.parent_path();
    // A bare file name has no parent path; "." stands for the current folder.
    if (folder.empty()) folder = ".";
    std::error_code ec;
    // The error is not checked here: if the folder is unavailable, mkstemp fails and is logged.
    fs::create_directories(folder, ec);
    std::string temp = (folder / (file_.filename().string() + ".XXXXXX")).string();
    // Replaces the six X characters in place, so temp then holds the real name used by rename and
    // unlink.
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        Log::Error("[Preferences] Could not write preferences file '" + file_.string() + "': " + ErrnoText());
        return false;
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on
    // incomplete contents.
    bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
    // Read before close, which may overwrite errno.
    std::string why = ok ? std::string() : ErrnoText();
    // close can report a write error late; an earlier reason is kept over this one.
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = ErrnoText();
    }
    if (ok && ::rename(temp.c_str(), file_.c_str()) != 0) {
        ok = false;
        why = ErrnoText();
    }
    if (!ok) {
        ::unlink(temp.c_str());
        Log::Error("[Preferences] Could not write preferences file '" + file_.string() + "': " + why);
        return false;
    }
    // Make the rename itself durable.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    // Best effort: the new file is already in place, so a failure here does not fail the write.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    dirty_ = false;
    return true;
}

}  // namespace engine
