#pragma once
// Awaitable engine waits that are not tasks: a scene or asset load (an AsyncOperation) and a
// frame-timing instruction such as the end of the frame.
#include "engine/core/Task.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneManager.h"

namespace ZizivodiVuruv::AsyncTools {

// A frame-timing instruction handed to the engine.
struct YieldInstruction {
    enum class Kind { EndOfFrame, NextFrame, Seconds, SecondsRealtime };
    Kind kind = Kind::EndOfFrame;
    float seconds = 0;

    static YieldInstruction WaitForEndOfFrame() { return {Kind::EndOfFrame, 0}; }
    static YieldInstruction WaitForNextFrame() { return {Kind::NextFrame, 0}; }
    static YieldInstruction WaitForSeconds(float s) { return {Kind::Seconds, s}; }
    static YieldInstruction WaitForSecondsRealtime(float s) { return {Kind::SecondsRealtime, s}; }
};

// Runs one instruction, completes the wait, and destroys its own scene object.
class FrameWaitRunner : public engine::Behaviour {
public:
    engine::Task<> Run(YieldInstruction instruction, engine::TaskCompletionSource<> source);

private:
    static engine::Task<> Wait(YieldInstruction instruction);
};

struct FrameWaitExtension {
    // Completes after the instruction has elapsed; made with one extra scene object that is
    // destroyed as the wait completes.
    static engine::Task<> GetAwaiter(YieldInstruction instruction);
};

struct ExtensionMethods {
    // Completes when the operation reports completion.
    static engine::Task<> GetAwaiter(engine::AsyncOperationPtr operation);
};

}  // namespace ZizivodiVuruv::AsyncTools
