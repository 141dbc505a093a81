#pragma once
// A running engine with a loaded scene and a fresh event system, for UI tests.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

class UiTest : public ::testing::Test {
protected:
    UiTest() { engine::ui::EventSystem::Current().Reset(); }
    ~UiTest() override { engine::ui::EventSystem::Current().Reset(); }

    engine::Scene& GetScene() { return engine_.Scenes().ActiveScene(); }

    // A rectangle anchored and pivoted at the bottom-left of its parent.
    static engine::ui::RectTransform* Box(engine::GameObject* parent, const std::string& name,
                                          engine::Rect r) {
        auto* rt = engine::ui::CreateRect(name, parent);
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({r.width, r.height});
        rt->SetAnchoredPosition({r.x, r.y});
        return rt;
    }
    static engine::ui::Image* ImageBox(engine::GameObject* parent, const std::string& name, engine::Rect r,
                                       engine::Color c = engine::Color::White()) {
        auto* image = Box(parent, name, r)->GetGameObject().AddComponent<engine::ui::Image>();
        image->SetColor(c);
        return image;
    }
    // The name of the top-most object hit at a point, or "" for none.
    static std::string TopHit(engine::Vector2 p) {
        auto hits = engine::ui::EventSystem::Current().RaycastAll(p);
        return hits.empty() ? std::string() : hits.front().gameObject->Name();
    }

    engine::Engine engine_;
};

}  // namespace uitest
