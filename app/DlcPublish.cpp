// The publishing side of the downloadable content, for the local storage stand-in: packs every
// bundle the built-in datasheet lists from the designer's bundle folders and writes the folder
// the game downloads from (the datasheet of the release, each bundle with its metadata, each
// group). It can also check, or refresh, the sizes and integrity values of the built-in
// datasheet against what it packs.
//
//   petshop_dlc_publish --data <data folder> --out <storage folder>
//   petshop_dlc_publish --data <data folder> --check
//   petshop_dlc_publish --data <data folder> --update-config
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/bundles/BundlePack.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Digest.h"

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

struct Packed {
    std::string name;
    int version = 0;
    std::vector<uint8_t> bytes;
    std::string integrity;
};

// Creates the parent folders first, so callers can name a path in a release tree that does not
// exist yet. A failure to create them throws and ends the run through the handler in main.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    engine::WriteFileAtomically(file, text.data(), text.size());
}

void WriteBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
    fs::create_directories(file.parent_path());
    engine::WriteFileAtomically(file, bytes.data(), bytes.size());
}

// Flattens a bundle's name into a single path component: "pets/cats" becomes "pets_cats". The
// parameter is a copy, so the name stored in the datasheet keeps its slashes.
std::string Processed(std::string name) {
    for (char& c : name)
        if (c == '/' || c == '\\') c = '_';
    return name;
}

// Exit code 2 marks a bad command line, while 1 means a stale datasheet under --check or a failed
// run.
int Usage() {
    std::cerr << "usage: petshop_dlc_publish --data <data folder> (--out <storage folder> | --check | "
                 "--update-config)\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path data, out;
    bool check = false, update = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The bound check makes a trailing --data with no value fall through to the usage text
        // instead of reading past the arguments.
        if (arg == "--data" && i + 1 < argc) {
            data = argv[++i];
        } else if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (arg == "--check") {
            check = true;
        } else if (arg == "--update-config") {
            update = true;
        } else {
            return Usage();
        }
    }
    // The modes are not exclusive: one run may combine --out with --check or --update-config, but
    // at least one of the three is required.
    if (data.empty() || (out.empty() && !check && !update)) return Usage();
    const fs::path configFile = data / "resources" / "DownloadableContent" / "DLCConfig.json";
    try {
        std::ifstream in(configFile);
        if (!in) throw std::runtime_error("cannot read " + configFile.string());
        ordered_json config = ordered_json::parse(in);
        const auto& info = config.at("dlcInfo");
        const std::string app = info.at("applicationName");
        const std::string directory = info.at("bundleDirectoryPath");
        const std::string release = info.at("currentRemoteVersion");
        const std::string extension = info.value("metadataExtension", ".json");
        // This is a copy, so the loop's edits stay out of config until --update-config puts them
        // back. The release version set next is meant for the published datasheet.
        ordered_json remote = config.at("androidDlcVersionDatasheet");
        remote["version"] = release;
        bool stale = false;
        for (auto& group : remote.at("groupDatas")) {
            for (auto& bundle : group.at("remoteBundlesMetada")) {
                // The flattened name serves for the source folder and the published paths; dlcName
                // itself is not altered.
                const std::string name = Processed(bundle.at("dlcName"));
                const fs::path source = data / "Bundles" / "Android" / name;
                const auto bytes = engine::BundlePack::Pack(source);
                const std::string integrity = engine::Sha256Hex(bytes);
                const int64_t size = static_cast<int64_t>(bytes.size());
                // The comparison must come before the two assignments below, which overwrite the
                // old values. A missing key throws, so an incomplete entry ends the run rather
                // than counting as stale.
                if (bundle.at("dlcSize").get<int64_t>() != size || bundle.at("integrityValue") != integrity) {
                    stale = true;
                    if (check)
                        std::cerr << "The built-in datasheet's entry for " << name
                                  << " does not match its bundle folder " << source << " (" << size
                                  << " bytes, " << integrity << ").\n";
                }
                // Refreshed in every mode, because the bundle, group and datasheet files are all
                // dumped from this same JSON tree.
                bundle["dlcSize"] = size;
                bundle["integrityValue"] = integrity;
                if (!out.empty()) {
                    // The version becomes a folder level, so version 3 of a bundle lands in
                    // .../Android/name/3/name and other versions stay beside it.
                    const int version = bundle.at("version");
                    const fs::path folder =
                        out / app / directory / "Android" / name / std::to_string(version);
                    WriteBytes(folder / name, bytes);
                    Write(folder / (name + ".metadata.json"),
                          ordered_json{{"contentType", "application/octet-stream"},
                                       {"customMetadata",
                                        {{"dlcName", bundle.at("dlcName")},
                                         {"version", std::to_string(version)},
                                         {"integrityValue", integrity}}}}
                              .dump(2));
                    // Dumped after the refresh above, so this entry carries the size and hash of
                    // the bytes just written.
                    Write(folder / (name + extension), bundle.dump());
                }
            }
            // A group is written once its bundle loop has ended, when all its entries hold fresh
            // values.
            if (!out.empty())
                Write(out / app / "groups" / (group.at("groupID").get<std::string>() + extension),
                      group.dump());
        }
        // Written after the bundles and groups, so an exception in the loop leaves an existing
        // datasheet untouched. Release "7" with extension ".json" gives
        // DLCVersionDatasheet7Android.json.
        if (!out.empty())
            Write(out / app / ("DLCVersionDatasheet" + release + "Android" + extension), remote.dump());
        if (update) {
            // Puts the built-in datasheet's own version back before storing the copy, so a refresh
            // changes sizes and hashes but not that version.
            remote["version"] = config["androidDlcVersionDatasheet"]["version"];
            config["androidDlcVersionDatasheet"] = remote;
            Write(configFile, config.dump(2) + "\n");
            std::cout << "petshop_dlc_publish: " << configFile
                      << (stale ? " updated\n" : " already matches\n");
        }
        if (check && stale) {
            std::cerr << "Refresh it with: build/petshop_dlc_publish --data data --update-config\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "petshop_dlc_publish: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
