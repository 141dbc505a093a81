#pragma once
// Which sound belongs to which kind of task, matched on the task's exact class (a subclass does
// not inherit its base's sound). Designer data: data/views/GameplayTaskFeedbackData.json =
// {"feedback": [{"task": "<registered task class>", "sound": "<sound name>"}]}.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace Voredude::Gameplay::Workstations {
class GameplayTask;
}

namespace Voredude::Gameplay::Workstations::View {

struct FeedbackData {
    std::type_index Task = typeid(void);
    std::string SoundName;
};

class GameplayTaskFeedbackData {
public:
    // Unknown task classes and malformed records are logged with what was wrong and left out.
    static GameplayTaskFeedbackData FromJson(const nlohmann::json& json);
    // The shipped file (a missing or broken file gives empty data and an error in the log).
    static const GameplayTaskFeedbackData& Default();

    std::optional<FeedbackData> TryGetTaskFeedbackData(const GameplayTask* task) const;
    const std::vector<FeedbackData>& Records() const { return _records; }

private:
    std::vector<FeedbackData> _records;
};

}  // namespace Voredude::Gameplay::Workstations::View
