#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace engine {

namespace {
Engine* g_engine = nullptr;
}

double IPlatform::NowSeconds() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

Engine::Engine(EngineConfig config, std::unique_ptr<IPlatform> platform)
    : config_(config),
      platform_(platform ? std::move(platform) : std::make_unique<HeadlessPlatform>()),
      previous_(g_engine) {
    g_engine = this;
    scenes_ = std::make_unique<SceneManager>();
}

Engine::~Engine() {
    // Objects first: their destroy tokens end the tasks bound to them while they still exist.
    scenes_->UnloadAllNow();
    tasks_.CancelAll();
    scenes_.reset();
    if (g_engine == this) g_engine = previous_;
}

Engine* Engine::Current() {
    return g_engine;
}

void Engine::Quit(int exitCode) {
    if (quitting_) return;
    quitting_ = true;
    exitCode_ = exitCode;
    Quitting.Emit();
}

void Engine::RunFrame() {
    platform_->BeginFrame(*this);

    float dt = config_.fixedDeltaTime;
    if (!platform_->IsHeadless()) {
        double now = platform_->NowSeconds();
        if (lastFrameStart_ >= 0)
            dt = static_cast<float>(std::min<double>(now - lastFrameStart_, config_.maximumDeltaTime));
        lastFrameStart_ = now;
    }
    unscaledDeltaTime_ = dt;
    deltaTime_ = dt * timeScale_;
    unscaledTime_ += dt;
    time_ += deltaTime_;
    ++frameCount_;

    // The hooks below finish database and HTTP results, and the tasks they resume may wait
    // again at once: those waits must count from this frame, not the one before.
    tasks_.SetClocks(time_, unscaledTime_, frameCount_);
    preUpdate_.Emit();
    tasks_.Tick(time_, unscaledTime_, frameCount_);
    scenes_->Tick();

    auto scenes = scenes_->AllScenes();
    // Start runs for every new behaviour before any Update of the frame, in creation order.
    for (Scene* scene : scenes) {
        const size_t count = scene->BeginStarts();
        for (size_t i = 0; i < count; ++i) {
            Behaviour* b = scene->TakeStart(i);
            if (b && !b->started_ && !b->IsDestroyed() && b->IsActiveAndEnabled()) b->DoStartIfNeeded();
        }
        scene->FinishStarts(count);
    }
    // Only the active and enabled behaviours with an Update (LateUpdate) of their own are walked.
    for (Scene* scene : scenes) scene->RunUpdates(deltaTime_);
    for (Scene* scene : scenes) scene->RunLateUpdates(deltaTime_);
    lateUpdate_.Emit();
    ProcessDestroys();
    for (Scene* scene : scenes_->AllScenes()) scene->CompactBehaviours();

    platform_->EndFrame(*this);
    tasks_.TickEndOfFrame();
}

void Engine::RunFrames(int count) {
    for (int i = 0; i < count && !quitting_; ++i) RunFrame();
}

bool Engine::RunUntil(const std::function<bool()>& predicate, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) return true;
        if (quitting_) return false;
        RunFrame();
    }
    return predicate();
}

int Engine::Run() {
    while (!quitting_) RunFrame();
    return exitCode_;
}

void Engine::QueueDestroy(Object* object) {
    if (object) destroyQueue_.emplace_back(object, object->LifeToken());
}

void Engine::ProcessDestroys() {
    // Destroying may queue more (OnDestroy destroying others); those go in the same pass.
    for (int round = 0; round < 16 && !destroyQueue_.empty(); ++round) {
        // The life tokens tell which entries still live: destroying a parent frees its
        // children, and an unload may have freed an entry since it was queued.
        auto entries = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& [object, life] : entries) {
            if (!life->alive) continue;
            if (auto* go = dynamic_cast<GameObject*>(object)) {
                std::function<void(GameObject&)> destroyTree = [&](GameObject& o) {
                    for (size_t i = 0; i < o.components_.size(); ++i) o.components_[i]->DoDestroy();
                    for (size_t i = 0; i < o.children_.size(); ++i) destroyTree(*o.children_[i]);
                };
                destroyTree(*go);
                auto owned = go->DetachFromOwner();
                owned.reset();
            } else if (auto* b = dynamic_cast<Behaviour*>(object)) {
                b->DoDestroy();
                if (b->owner_) b->owner_->RemoveDestroyedComponents();
            }
        }
    }
}

float Time::DeltaTime() {
    return g_engine ? g_engine->DeltaTime() : 0.0f;
}
float Time::UnscaledDeltaTime() {
    return g_engine ? g_engine->UnscaledDeltaTime() : 0.0f;
}
double Time::GameTime() {
    return g_engine ? g_engine->Time() : 0.0;
}
double Time::RealtimeSinceStartup() {
    return g_engine ? g_engine->UnscaledTime() : 0.0;
}
unsigned long long Time::FrameCount() {
    return g_engine ? g_engine->FrameCount() : 0;
}
float Time::TimeScale() {
    return g_engine ? g_engine->TimeScale() : 1.0f;
}
void Time::SetTimeScale(float scale) {
    if (g_engine) g_engine->SetTimeScale(scale);
}

}  // namespace engine
