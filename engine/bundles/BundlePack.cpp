/*
 * Writes a folder as one byte sequence and turns such a sequence back into a folder. Pack collects
 * the file names first, sorts them and then appends each file behind a line with its size and
 * path. Unpack goes through the bytes once to check them and note where each file lies, and writes
 * in a second pass from those notes. Line and Number read the text parts, and one position moves
 * forward through the whole pack.
 */
#include "engine/bundles/BundlePack.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <stdexcept>

#include "engine/core/AtomicFile.h"
#include "engine/core/Folders.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxPackBytes = 256u << 20;

void Append(std::vector<uint8_t>& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
}

// Reads up to the next line break; throws when there is none.
std::string Line(std::span<const uint8_t> pack, size_t& at) {
    auto end = std::find(pack.begin() + static_cast<std::ptrdiff_t>(at), pack.end(), uint8_t('\n'));
    if (end == pack.end()) throw std::runtime_error("the pack ends in the middle of a line");
    std::string line(pack.begin() + static_cast<std::ptrdiff_t>(at), end);
    at = static_cast<size_t>(end - pack.begin()) + 1;
    // Room for the path plus 32 characters: a size has at most 12 digits and one space follows, so
    // the longest valid file line is 525 characters against a limit of 544.
    if (line.size() > BundlePack::MaxPathLength + 32)
        throw std::runtime_error("a line of the pack is too long");
    return line;
}

size_t Number(const std::string& text, const char* what) {
    // The digit test keeps out signs and blanks that stoull would accept, and 12 digits cannot
    // overflow it.
    if (text.empty() || text.size() > 12 || !std::all_of(text.begin(), text.end(), ::isdigit))
        throw std::runtime_error(std::string("the pack's ") + what + " is not a number");
    return static_cast<size_t>(std::stoull(text));
}

}  // namespace

std::vector<uint8_t> BundlePack::Pack(const fs::path& folder) {
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        // Looks at the link itself and not at its target, so a link to a folder is refused below
        // like any other link.
        const auto status = it->symlink_status();
        if (fs::is_directory(status)) continue;
        if (!fs::is_regular_file(status))
            throw std::runtime_error("not a plain file in the bundle folder: " + it->path().string());
        files.push_back(fs::relative(it->path(), folder).generic_string());
    }
    std::sort(files.begin(), files.end());
    if (files.size() > MaxFiles) throw std::runtime_error("too many files in " + folder.string());
    std::vector<uint8_t> out;
    Append(out, std::string(Header) + "\n" + std::to_string(files.size()) + "\n");
    for (const auto& name : files) {
        if (!IsSafeRelativePath(name) || name.size() > MaxPathLength)
            throw std::runtime_error("a file name that cannot travel: " + name);
        const auto bytes = ReadFileLimited(folder / name, kMaxPackBytes);
        // A file a.txt holding hello becomes the line "5 a.txt", then hello and a line break.
        Append(out, std::to_string(bytes.size()) + " " + name + "\n");
        out.insert(out.end(), bytes.begin(), bytes.end());
        out.push_back('\n');
    }
    return out;
}

void BundlePack::Unpack(std::span<const uint8_t> pack, const fs::path& target) {
    size_t at = 0;
    if (Line(pack, at) != Header) throw std::runtime_error("not a bundle pack");
    const size_t count = Number(Line(pack, at), "file count");
    if (count > MaxFiles) throw std::runtime_error("the pack lists too many files");
    struct Entry {
        std::string path;
        size_t offset, size;
    };
    std::vector<Entry> entries;
    std::set<std::string> seen;
    for (size_t i = 0; i < count; ++i) {
        const std::string line = Line(pack, at);
        // Splits at the first space, so a path may contain spaces itself.
        const auto space = line.find(' ');
        if (space == std::string::npos) throw std::runtime_error("a file line of the pack has no name");
        const size_t size = Number(line.substr(0, space), "file size");
        const std::string path = line.substr(space + 1);
        if (!IsSafeRelativePath(path) || path.size() > MaxPathLength)
            throw std::runtime_error("the pack names a file outside its folder: " + path);
        if (!seen.insert(path).second) throw std::runtime_error("the pack names a file twice: " + path);
        // Subtracts instead of adding, so that a huge size cannot wrap round; at never passes the
        // pack's end. One byte must remain for the line break: with 10 bytes left, a size of 9
        // passes and 10 does not.
        if (size > pack.size() - at || pack.size() - at - size < 1)
            throw std::runtime_error("the pack is shorter than its files: " + path);
        entries.push_back({path, at, size});
        at += size;
        if (pack[at] != '\n')
            throw std::runtime_error("a file of the pack is not followed by a line break: " + path);
        ++at;
    }
    if (at != pack.size()) throw std::runtime_error("the pack has bytes after its last file");
    if (!seen.count("manifest.json")) throw std::runtime_error("the pack is not a bundle: no manifest.json");
    // Every file name is a plain relative path; the files go into a fresh folder beside the
    // target, which then takes the target's place.
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    fs::path staging = target;
    staging += ".unpacking";
    // Clears what an interrupted run may have left, so that no stale file ends up in the new
    // folder.
    fs::remove_all(staging, ec);
    try {
        for (const auto& e : entries) {
            auto file = SafeJoin(staging, e.path);
            if (!file) throw std::runtime_error("the pack names a file outside its folder: " + e.path);
            fs::create_directories(file->parent_path());
            std::ofstream out(*file, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(pack.data() + e.offset),
                      static_cast<std::streamsize>(e.size));
            out.close();
            // Checked after close, because buffered bytes may fail to be written only then.
            if (!out) throw std::runtime_error("could not write " + file->string());
        }
        fs::path old = target;
        old += ".replaced";
        fs::remove_all(old, ec);
        // A folder that holds files cannot be renamed over, so the present one is moved aside
        // first.
        if (fs::exists(target, ec)) fs::rename(target, old);
        fs::rename(staging, target);
        fs::remove_all(old, ec);
    } catch (...) {
        // The error code form ignores a failed cleanup, so the first error is the one that reaches
        // the caller.
        fs::remove_all(staging, ec);
        throw;
    }
}

}  // namespace engine
