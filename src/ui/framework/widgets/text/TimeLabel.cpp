/*
 * Sets a text from seconds or from a time span through TimeUtils, with the clock form switched
 * off.
 */
#include "ui/framework/widgets/text/TimeLabel.h"

#include "engine/ui/Text.h"
#include "ui/framework/widgets/text/TimeUtils.h"

namespace Voredude::UI {

void TimeLabel::SetTime(int64_t totalSeconds) {
    if (_text) _text->SetText(TimeUtils::GetTimeLeftText(totalSeconds, false));
}

void TimeLabel::SetTime(engine::TimeSpan timeLeft) {
    if (_text) _text->SetText(TimeUtils::GetTimeLeftText(timeLeft, false));
}

}  // namespace Voredude::UI
