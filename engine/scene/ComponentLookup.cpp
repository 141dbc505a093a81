/*
 * Hands out type keys counting up from 0 and keeps one offset table per component class, indexed
 * by those keys.
 */
#include "engine/scene/ComponentLookup.h"

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace engine::detail {

int NextComponentKey() {
    static int next = 0;
    return next++;
}

ComponentClass& ComponentClass::Of(const std::type_info& type) {
    // Never destroyed: components may outlive other statics at exit.
    static auto* records = new std::unordered_map<std::type_index, std::unique_ptr<ComponentClass>>();
    auto& record = (*records)[std::type_index(type)];
    if (!record) record = std::make_unique<ComponentClass>();
    return *record;
}

void ComponentClass::Remember(int key, int32_t offset) {
    const auto index = static_cast<size_t>(key);
    // Remembering key 5 in an empty table makes 6 slots, with 0 to 4 left kUnknown until asked.
    if (index >= offsets_.size()) offsets_.resize(index + 1, kUnknown);
    offsets_[index] = offset;
}

}  // namespace engine::detail
