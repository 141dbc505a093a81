#pragma once
// What a tutorial can point at. An object becomes a target by carrying a TutorialHighlight:
// a ScreenHighlight on a screen control (its rectangle is the control's), a WorldHighlight on
// an object of the shop (its rectangle is in world units around the object, projected to the
// screen by the main camera). A target may also register itself in a HighlightReference, a
// named slot through which a step finds a control that exists only while its screen is open.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace engine::ui {
class RectTransform;
}

namespace Voredude::Dialogues {

class HighlightReference;

class TutorialHighlight : public engine::Behaviour {
public:
    // The target's centre on the screen (design pixels, origin bottom-left).
    virtual engine::Vector3 Position() const = 0;
    // The target's width and height on the screen.
    virtual engine::Vector2 Size() const = 0;

    HighlightReference* _highlightReference = nullptr;

protected:
    void Start() override;
    void OnDestroy() override;
};

class ScreenHighlight : public TutorialHighlight {
public:
    engine::Vector3 Position() const override;
    engine::Vector2 Size() const override;
    engine::ui::RectTransform* Rectangle() const;
    // The rectangle that describes the target; by default the object's own.
    void SetRectangle(engine::ui::RectTransform* rectangle) { _rectangle = rectangle; }

private:
    engine::ui::RectTransform* _rectangle = nullptr;
};

class WorldHighlight : public TutorialHighlight {
public:
    engine::Vector3 Position() const override;
    engine::Vector2 Size() const override;
    // The rectangle around the object's position, in world units. A zero size takes the
    // object's tap area (its collider) instead.
    void SetRectangle(engine::Vector2 size, engine::Vector2 offset) {
        _size = size;
        _offset = offset;
    }
    // The rectangle in world coordinates.
    engine::Rect WorldRect() const;

private:
    engine::Vector2 _size{0, 0};
    engine::Vector2 _offset{0, 0};
};

// A named slot for one live target.
class HighlightReference {
public:
    explicit HighlightReference(std::string name) : _name(std::move(name)) {}
    const std::string& Name() const { return _name; }

    // The registered target while it lives; none otherwise.
    TutorialHighlight* Highlight() const { return _highlight.Get(); }
    // Registers the target; a null or destroyed one, or a second live one, is refused with an
    // error and the registered target stays.
    void Setup(TutorialHighlight* highlight);
    // Forgets the registered target.
    void Dispose() { _highlight = {}; }
    // Forgets the target only when it is the registered one (a refused second target going
    // away leaves the registered one in place).
    void Release(TutorialHighlight* highlight);

private:
    std::string _name;
    engine::Ref<TutorialHighlight> _highlight;
};

}  // namespace Voredude::Dialogues
