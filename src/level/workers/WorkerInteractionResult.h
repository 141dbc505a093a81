#pragma once
// The outcome of a worker meeting its order's target. A success is also marked blocked: the
// search over handlers stops at it.
#include <string>

#include "level/workers/BlockTypes.h"

namespace Voredude::Gameplay {

struct WorkerInteractionResult {
    bool Succeeded = false;
    bool Blocked = false;
    std::string BlockType;

    static WorkerInteractionResult CreateSuccess() { return {true, true, {}}; }
    static WorkerInteractionResult CreateBlock(std::string blockType) {
        return {false, true, std::move(blockType)};
    }
    static WorkerInteractionResult CreateFail(std::string blockType) {
        return {false, false, std::move(blockType)};
    }
    static WorkerInteractionResult GenericFail() { return CreateFail(BlockTypes::Generic); }

    bool operator==(const WorkerInteractionResult&) const = default;
};

}  // namespace Voredude::Gameplay
