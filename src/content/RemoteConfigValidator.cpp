/*
 * Loads JSON schemas into a list of named entries and checks remote values against them. Init
 * reads a folder's files and AddSchema turns each into an Entry; the const methods then only read
 * that list. Find picks the entry for a key, ValidateValue wraps the value under the entry's name
 * and runs the schema on it, and Validate does so for a batch, gathering the reasons into one
 * warning. Both validating methods apply RemoteValueLimits before the key reaches a regular
 * expression.
 */
#include "content/RemoteConfigValidator.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <valijson/adapters/nlohmann_json_adapter.hpp>
#include <valijson/schema.hpp>
#include <valijson/schema_parser.hpp>
#include <valijson/validator.hpp>

#include "content/RemoteConfigLog.h"
#include "content/RemoteValueLimits.h"
#include "content/SchemaRequiredFixer.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"

namespace ZizivodiVuruv::Firebase {

namespace fs = std::filesystem;

// One loaded schema. Without a pattern, name is the exact key it guards; with one, name only
// labels the schema and the property the value is wrapped under.
struct RemoteConfigValidator::Entry {
    std::string name;
    std::optional<std::regex> pattern;
    // When true, the raw text is itself the value and is not parsed as JSON.
    bool valueIsText = false;
    valijson::Schema schema;
};

RemoteConfigValidator::RemoteConfigValidator() = default;
// Defined here, where Entry is complete, because destroying the unique_ptr elements needs the full
// type.
RemoteConfigValidator::~RemoteConfigValidator() = default;

fs::path RemoteConfigValidator::DefaultFolder() {
    return engine::Folders::StreamingAssetsPath() / "resources" / "RemoteConfigSchema";
}

void RemoteConfigValidator::Init(const fs::path& folder) {
    std::vector<fs::path> files;
    // A folder that does not exist is no error: it simply adds no schemas, and keys without a
    // schema pass.
    if (fs::is_directory(folder)) {
        for (const auto& item : fs::directory_iterator(folder)) {
            if (item.is_regular_file() && item.path().extension() == ".json") files.push_back(item.path());
        }
    }
    // Directory iteration has no specified order; sorting makes the load order, and so which bad
    // schema is reported first, repeatable.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::vector<uint8_t> bytes;
        try {
            bytes = engine::ReadFileLimited(file, MaxSchemaBytes);
        } catch (const std::exception& e) {
            throw std::runtime_error("cannot read the schema " + file.string() + ": " + e.what());
        }
        AddSchema(file.stem().string(), std::string(bytes.begin(), bytes.end()));
    }
}

void RemoteConfigValidator::AddSchema(const std::string& name, const std::string& schemaText) {
    for (const auto& entry : entries_) {
        if (entry->name == name) throw std::runtime_error("two remote-config schemas are named " + name);
    }
    auto entry = std::make_unique<Entry>();
    entry->name = name;
    try {
        auto document = nlohmann::json::parse(schemaText);
        if (document.contains("x-keyPattern")) {
            entry->pattern.emplace(document["x-keyPattern"].get<std::string>(), std::regex::ECMAScript);
            // The pattern is consumed here and removed, so the schema parser does not see it.
            document.erase("x-keyPattern");
        }
        SchemaRequiredFixer::FixRequiredElements(document);
        const auto* property = document.contains("properties") && document["properties"].contains(name)
                                   ? &document["properties"][name]
                                   : nullptr;
        entry->valueIsText = property && property->is_object() && property->value("type", "") == "string";
        valijson::SchemaParser parser(valijson::SchemaParser::kDraft3);
        valijson::adapters::NlohmannJsonAdapter adapter(document);
        parser.populateSchema(adapter, entry->schema);
    } catch (const std::exception& e) {
        throw std::runtime_error("bad remote-config schema " + name + ": " + e.what());
    }
    // Reached only when every step above succeeded, so a schema that throws leaves the list
    // unchanged.
    entries_.push_back(std::move(entry));
}

// Exact names are searched first. Among matching patterns the smallest name is kept, whatever the
// order of loading: if "A_NNN" and "B_NNN" both match, "A_NNN" is returned. Null means that no
// schema guards the key.
const RemoteConfigValidator::Entry* RemoteConfigValidator::Find(const std::string& key) const {
    for (const auto& entry : entries_) {
        if (!entry->pattern && entry->name == key) return entry.get();
    }
    const Entry* found = nullptr;
    for (const auto& entry : entries_) {
        if (entry->pattern && std::regex_match(key, *entry->pattern) &&
            (!found || entry->name < found->name)) {
            found = entry.get();
        }
    }
    return found;
}

std::optional<std::string> RemoteConfigValidator::SchemaNameFor(const std::string& key) const {
    if (const auto* entry = Find(key)) return entry->name;
    return std::nullopt;
}

std::vector<std::string> RemoteConfigValidator::SchemaNames() const {
    std::vector<std::string> names;
    for (const auto& entry : entries_) names.push_back(entry->name);
    return names;
}

bool RemoteConfigValidator::ValidateValue(const std::string& key, const std::string& text,
                                          std::vector<std::string>* messages) const {
    // Checked before the key meets a pattern or the text the parser.
    if (auto violation = RemoteValueLimits::Violation(key, text)) {
        if (messages)
            messages->push_back("Remote value [" + RemoteValueLimits::ShownKey(key) +
                                "] rejected: " + *violation);
        return false;
    }
    const auto* entry = Find(key);
    if (!entry) return true;
    // Callers may pass null for messages; the returned false is then the only sign of the
    // rejection.
    auto reject = [&](std::vector<std::string> lines) {
        if (messages) {
            messages->push_back("Remote value [" + key + "] rejected:");
            messages->insert(messages->end(), lines.begin(), lines.end());
        }
        return false;
    };
    nlohmann::json value;
    if (entry->valueIsText) {
        // Stored as a JSON string, so the text 12 stays "12" and does not become a number.
        value = text;
    } else {
        try {
            value = nlohmann::json::parse(text);
        } catch (const std::exception& e) {
            return reject({e.what()});
        }
    }
    nlohmann::json wrapped = nlohmann::json::object();
    // The wrapper uses the entry's name, not the key: "Shop_001_Hotel_000" guarded by
    // "Shop_NNN_Hotel_NNN" is checked as { "Shop_NNN_Hotel_NNN": value }, which is the property
    // the schema describes.
    wrapped[entry->name] = std::move(value);
    valijson::Validator validator;
    valijson::ValidationResults results;
    valijson::adapters::NlohmannJsonAdapter target(wrapped);
    if (validator.validate(entry->schema, target, &results)) return true;
    std::vector<std::string> lines;
    valijson::ValidationResults::Error error;
    // Each popError removes one failure from the results; its context parts are joined to show
    // where in the wrapped value it lies.
    while (results.popError(error)) {
        std::string where;
        for (const auto& part : error.context) where += part;
        lines.push_back(where + ": " + error.description);
    }
    return reject(std::move(lines));
}

bool RemoteConfigValidator::Validate(const std::vector<std::pair<std::string, std::string>>& values,
                                     std::map<std::string, bool>* verdicts) const {
    std::vector<std::string> lines;
    bool valid = true;
    for (const auto& [key, text] : values) {
        // One value over a limit is refused alone (it never meets a key pattern); the others
        // still count.
        if (auto violation = RemoteValueLimits::Violation(key, text)) {
            engine::Log::Warning("[RemoteConfig] Remote value [" + RemoteValueLimits::ShownKey(key) +
                                 "] rejected: " + *violation + "; the local default is used");
            // valid stays untouched here, so a batch whose only refusals are over a limit still
            // returns true; the refusal shows in verdicts, under the shown form of the key.
            if (verdicts) (*verdicts)[RemoteValueLimits::ShownKey(key)] = false;
            continue;
        }
        // A key without a schema gets no entry in verdicts.
        if (!Find(key)) continue;
        bool ok = ValidateValue(key, text, &lines);
        if (verdicts) (*verdicts)[key] = ok;
        valid = valid && ok;
    }
    if (!valid) {
        std::string message = "RemoteConfig Rejected with message:";
        for (size_t i = 0; i < lines.size(); ++i) message += (i ? "\n" : "") + lines[i];
        detail::LogRemoteConfig(engine::LogLevel::Warning, message);
    }
    return valid;
}

}  // namespace ZizivodiVuruv::Firebase
