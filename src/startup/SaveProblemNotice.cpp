/*
 * Keeps a message strip in the persistent scene and finds it again by object name instead of
 * holding a pointer to it. Show creates, rewrites or destroys that strip, Current reads its text
 * back, and Watch feeds Show from the save service's signal.
 */
#include "startup/SaveProblemNotice.h"

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "persistence/save/SaveService.h"
#include "ui/framework/screens/ScreenLayoutKit.h"

namespace Voredude::Master::Startup {

using Kit = UI::ScreenLayoutKit;

namespace {
engine::GameObject* Existing() {
    auto* engine = engine::Engine::Current();
    auto* object = engine ? engine->Scenes().PersistentScene().Find(SaveProblemNotice::ObjectName) : nullptr;
    // An object that reports itself destroyed counts as absent, so Show builds a new strip instead
    // of writing into one that is going away.
    return object && !object->IsDestroyed() ? object : nullptr;
}
}  // namespace

void SaveProblemNotice::Show(const std::string& message) {
    auto* engine = engine::Engine::Current();
    if (!engine) return;
    if (auto* existing = Existing()) {
        if (message.empty()) {
            engine::GameObject::Destroy(existing);
        } else if (auto* notice = existing->GetComponent<SaveProblemNotice>()) {
            notice->_message->SetText(message);
        }
        return;
    }
    // No strip is up and there is nothing to say, so no empty one is built.
    if (message.empty()) return;
    auto* canvas = engine::ui::CreateCanvas(ObjectName, engine->Scenes().PersistentScene(), SortingOrder);
    auto* root = &canvas->GetGameObject();
    auto* strip = Kit::Place(root, "Strip", {0.5f, 1}, {1000, 170}, {0, -100});
    Kit::Panel(strip, Kit::kPaper, 32);
    auto* notice = root->AddComponent<SaveProblemNotice>();
    notice->_message = Kit::Label(Kit::Place(&strip->GetGameObject(), "Message", {0.5f, 0.5f}, {940, 150}),
                                  message, 34, Kit::kInk);
}

std::string SaveProblemNotice::Current() {
    auto* existing = Existing();
    if (!existing) return {};
    auto* notice = existing->GetComponent<SaveProblemNotice>();
    return notice && notice->_message ? notice->_message->GetText() : std::string();
}

engine::ScopedConnection SaveProblemNotice::Watch(SaveService::SaveService& saveService) {
    // The lambda captures nothing and Show is static, so strips can come and go while the
    // connection lives.
    return saveService.OnSaveProblem.Connect([](const std::string& message) { Show(message); });
}

}  // namespace Voredude::Master::Startup
