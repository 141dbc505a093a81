#include "core/async/FrameWaitExtension.h"

#include "engine/scene/GameObject.h"

namespace ZizivodiVuruv::AsyncTools {

engine::Task<> FrameWaitRunner::Run(YieldInstruction instruction, engine::TaskCompletionSource<> source) {
    auto wait = Wait(instruction);
    co_await wait.Settled();
    if (wait.IsCanceled()) {
        // The helper object went with its scene: the waiter ends with a cancellation, not a hang.
        source.TrySetCanceled();
        co_return;
    }
    wait.Result();  // a failure of the wait is this task's
    // Destroyed before the waiter resumes, so the waiter never sees the helper object alive.
    engine::GameObject::Destroy(&GetGameObject());
    source.TrySetResult();
}

engine::Task<> FrameWaitRunner::Wait(YieldInstruction instruction) {
    switch (instruction.kind) {
        case YieldInstruction::Kind::EndOfFrame:
            co_await engine::WaitForEndOfFrame();
            break;
        case YieldInstruction::Kind::NextFrame:
            co_await engine::NextFrame();
            break;
        case YieldInstruction::Kind::Seconds:
            co_await engine::Delay(static_cast<int>(instruction.seconds * 1000.0f));
            break;
        case YieldInstruction::Kind::SecondsRealtime:
            co_await engine::DelayRealtime(static_cast<int>(instruction.seconds * 1000.0f));
            break;
    }
}

engine::Task<> FrameWaitExtension::GetAwaiter(YieldInstruction instruction) {
    engine::TaskCompletionSource<> source;
    auto* go = engine::GameObject::Create("FrameWaitRunner");
    auto* runner = go->AddComponent<FrameWaitRunner>();
    runner->StartTask([runner, instruction, source] { return runner->Run(instruction, source); }).Forget();
    co_await source.GetTask();
}

engine::Task<> ExtensionMethods::GetAwaiter(engine::AsyncOperationPtr operation) {
    engine::TaskCompletionSource<> source;
    if (!operation || operation->IsDone()) {
        source.TrySetResult();
    } else {
        operation->Completed.Connect([source](engine::AsyncOperation&) mutable { source.TrySetResult(); });
    }
    co_await source.GetTask();
}

}  // namespace ZizivodiVuruv::AsyncTools
