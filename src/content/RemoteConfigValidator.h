#pragma once
// JSON schemas that guard remote values: every "*.json" file of the resources folder
// "RemoteConfigSchema" (data/resources/RemoteConfigSchema). A schema's name is its file name
// without ".json" and names the key it guards; the schema describes an object that has that
// name as a property, so a value is validated wrapped as { name: value }.
//
// A schema that guards a family of keys ("Shop_001_Hotel_000", "Shop_002_Hotel_001", ...)
// carries a top-level member "x-keyPattern": a regular expression (ECMAScript) that a key must
// match as a whole; its file name is then any name (for example "Shop_NNN_Hotel_NNN"), and the
// value is wrapped under that name. A key's own schema comes before any pattern; patterns are
// tried in name order.
//
// When the guarded property's schema has "type": "string", a value is taken as the text it is;
// otherwise the text is parsed as JSON first (a text that is not JSON is rejected).
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ZizivodiVuruv::Firebase {

class RemoteConfigValidator {
public:
    // Each schema file is read whole; a larger one is refused with its name and size.
    static constexpr size_t MaxSchemaBytes = 1u << 20;
    RemoteConfigValidator();
    ~RemoteConfigValidator();
    RemoteConfigValidator(const RemoteConfigValidator&) = delete;
    RemoteConfigValidator& operator=(const RemoteConfigValidator&) = delete;

    static std::filesystem::path DefaultFolder();
    // Loads every schema of the folder; throws std::runtime_error on a schema that cannot be
    // read or parsed, or on two schemas of one name.
    void Init(const std::filesystem::path& folder);
    void AddSchema(const std::string& name, const std::string& schemaText);

    // The name of the schema that guards the key, if any.
    std::optional<std::string> SchemaNameFor(const std::string& key) const;
    std::vector<std::string> SchemaNames() const;

    // Validates one value of a key; without a schema the value passes. On a rejection
    // `messages` gets "Remote value [key] rejected:" and one line per reason.
    bool ValidateValue(const std::string& key, const std::string& text,
                       std::vector<std::string>* messages) const;

    // Validates every (key, text) that has a schema, all of them also after a rejection. When
    // any is rejected, one warning "RemoteConfig Rejected with message:" + the lines is logged
    // and the verdict is false. `verdicts` gets each examined key's result.
    bool Validate(const std::vector<std::pair<std::string, std::string>>& values,
                  std::map<std::string, bool>* verdicts = nullptr) const;

private:
    struct Entry;
    const Entry* Find(const std::string& key) const;
    std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace ZizivodiVuruv::Firebase
