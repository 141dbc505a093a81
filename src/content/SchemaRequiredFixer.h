#pragma once
// The validator follows the third version of JSON Schema, where "required" is a boolean on a
// property's own schema. Schemas may use the later form, a "required" array of property names
// on an object schema; this rewrites it (recursively under "properties" and "items").
#include <nlohmann/json.hpp>

namespace ZizivodiVuruv::Firebase {

struct SchemaRequiredFixer {
    static void FixRequiredElements(nlohmann::json& schema);
};

}  // namespace ZizivodiVuruv::Firebase
