/*
 * Tells two builds apart by fixed integers, 0 and 1.
 */
#pragma once

namespace ZizivodiVuruv::BuildSetuper::Runtime {

enum class BuildEnvironment { Dev = 0, Prod = 1 };

}  // namespace ZizivodiVuruv::BuildSetuper::Runtime
