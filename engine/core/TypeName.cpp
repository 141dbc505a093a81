/*
 * Turns a run-time type into readable text: the C++ ABI demangles the symbol, and the short form
 * cuts the namespaces off that result.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string DemangledTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so it is released with free, not delete.
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                               std::free);
    return (status == 0 && out) ? std::string(out.get()) : std::string(type.name());
}

std::string ShortTypeName(const std::type_info& type) {
    std::string full = DemangledTypeName(type);
    // Cut after the last "::" outside template arguments and parentheses, so
    // "ns::Outer::Foo<ns::Bar>" gives "Foo<ns::Bar>".
    int depth = 0;
    size_t cut = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        char c = full[i];
        if (c == '<' || c == '(') {
            ++depth;
        } else if (c == '>' || c == ')') {
            --depth;
        } else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            // For "(anonymous namespace)::Foo" the colons start at 21 at depth 0, so cut becomes
            // 23 and "Foo" is left.
            cut = i + 2;
            ++i;
        }
    }
    return full.substr(cut);
}

}  // namespace engine
