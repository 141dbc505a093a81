#pragma once
// The local defaults of the remote configuration: every "*.json" file of the resources
// folder "RemoteConfig" (data/resources/RemoteConfig), in file-name order. Each holds one JSON
// object; each top-level member is one key with its default value, kept as text: a JSON
// string as its contents, an object or array as its JSON text, any other value as its plain
// text. A key met a second time keeps its first value and is reported on the engine log.
#include <filesystem>
#include <map>
#include <string>

namespace ZizivodiVuruv::Firebase {

class ConfigDefaults {
public:
    // Each defaults file is read whole; a larger one is refused with its name and size.
    static constexpr size_t MaxFileBytes = 4u << 20;
    static std::filesystem::path DefaultFolder();
    // The defaults of DefaultFolder(), loaded once per process; throws std::runtime_error when
    // a resource cannot be read or parsed (nothing is cached then).
    static const std::map<std::string, std::string>& Get();
    // Loads a folder without caching.
    static std::map<std::string, std::string> Load(const std::filesystem::path& folder);
    static void ResetCache();
};

}  // namespace ZizivodiVuruv::Firebase
