/*
 * Walks a schema in place and turns each name in a "required" array into a true flag on that
 * property: {"type":"object","required":["a"]} gains "properties":{"a":{"required":true}} and
 * loses the array.
 */
#include "content/SchemaRequiredFixer.h"

namespace ZizivodiVuruv::Firebase {

void SchemaRequiredFixer::FixRequiredElements(nlohmann::json& schema) {
    // A node without a string "type" ends the walk, so nothing beneath it is rewritten.
    if (!schema.is_object() || !schema.contains("type") || !schema["type"].is_string()) return;
    const auto type = schema["type"].get<std::string>();
    if (type == "object") {
        if (schema.contains("properties") && schema["properties"].is_object()) {
            // Children go first: the loop below overwrites a child's "required" with true, which
            // would lose an array not yet rewritten.
            for (auto& [name, property] : schema["properties"].items()) FixRequiredElements(property);
        }
        if (schema.contains("required") && schema["required"].is_array()) {
            // Copied because the erase destroys the original array.
            auto required = schema["required"];
            schema.erase("required");
            for (const auto& name : required) {
                if (!name.is_string()) continue;
                auto& properties = schema["properties"];
                if (!properties.is_object()) properties = nlohmann::json::object();
                // Creates a null entry for an undeclared name, which the next line makes an
                // object.
                auto& property = properties[name.get<std::string>()];
                if (!property.is_object()) property = nlohmann::json::object();
                property["required"] = true;
            }
        }
    } else if (type == "array" && schema.contains("items")) {
        auto& items = schema["items"];
        if (items.is_array()) {
            for (auto& item : items) FixRequiredElements(item);
        } else if (items.is_object()) {
            FixRequiredElements(items);
        }
    }
}

}  // namespace ZizivodiVuruv::Firebase
