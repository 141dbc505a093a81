#pragma once
// A bundle folder as one file, the form in which downloadable bundles travel: a text header
// line, the number of files, then per file a line "<size> <relative path>" followed by its
// bytes and a line break. Files are listed in path order, so packing a folder twice gives the
// same bytes (its size and digest can be published ahead).
//
// Unpacking reads the pack as outside input: every path must pass IsSafeRelativePath, appear
// once and lie inside the target folder, sizes must add up to the pack, and the result must be
// a bundle (a "manifest.json" at its top). Nothing is written unless the whole pack is good,
// and then into a fresh folder beside the target, renamed over it at the end.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace engine {

class BundlePack {
public:
    static constexpr const char* Header = "PETSHOP-BUNDLE-PACK 1";
    static constexpr size_t MaxFiles = 4096;
    static constexpr size_t MaxPathLength = 512;

    // The folder's files (links are not followed; anything but plain files and folders is
    // refused). Throws std::runtime_error naming what is wrong.
    static std::vector<uint8_t> Pack(const std::filesystem::path& folder);
    // Replaces `target` with the pack's folder. Throws std::runtime_error naming what is wrong;
    // `target` is then left as it was.
    static void Unpack(std::span<const uint8_t> pack, const std::filesystem::path& target);
};

}  // namespace engine
