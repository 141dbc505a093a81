/*
 * Gives each object a unique id from an atomic counter and a shared life token cleared on
 * destruction.
 */
#include "engine/scene/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<uint64_t> g_nextId{1};
}

Object::Object(std::string name)
    : name_(std::move(name)), id_(g_nextId.fetch_add(1)), life_(std::make_shared<Life>()) {}

Object::~Object() {
    life_->alive = false;
    destroyRequested_ = true;
}

}  // namespace engine
