#include "engine/core/TypeName.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace engine {

std::string DemangledTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                               std::free);
    return (status == 0 && out) ? std::string(out.get()) : std::string(type.name());
}

std::string ShortTypeName(const std::type_info& type) {
    std::string full = DemangledTypeName(type);
    // Cut template arguments off before looking for the last namespace separator.
    auto angle = full.find('<');
    std::string head = angle == std::string::npos ? full : full.substr(0, angle);
    auto pos = head.rfind("::");
    return pos == std::string::npos ? full : full.substr(pos + 2);
}

}  // namespace engine
