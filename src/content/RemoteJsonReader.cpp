/*
 * Passes detail::EqualsIgnoreCase on to the engine, so the template header need not include the
 * engine's comparison.
 */
#include "content/RemoteJsonReader.h"

#include "engine/core/StringCompare.h"

namespace ZizivodiVuruv::Firebase::detail {

bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    return engine::EqualsIgnoreCase(a, b);
}

}  // namespace ZizivodiVuruv::Firebase::detail
