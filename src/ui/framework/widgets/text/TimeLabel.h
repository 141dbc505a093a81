#pragma once
// A text that shows a remaining time in the long count-down form.
#include <cstdint>

#include "engine/core/DateTime.h"
#include "engine/scene/Behaviour.h"

namespace engine::ui {
class Text;
}

namespace Voredude::UI {

class TimeLabel : public engine::Behaviour {
public:
    void SetTime(int64_t totalSeconds);
    void SetTime(engine::TimeSpan timeLeft);

    // Designer field.
    engine::ui::Text* _text = nullptr;
};

}  // namespace Voredude::UI
