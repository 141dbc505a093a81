/*
 * Builds, as one JSON value, the sound configuration that the level audio tests parse into a
 * SoundLibrary. Catalogue entries, clips, sound groups and mixer groups refer to each other by
 * name, so a renamed entry has to change in each part that mentions it.
 */
#pragma once
// The sound library of the level audio tests: the level's music, fanfares, task sounds and the
// timer tick, the mixer groups under "MusicMaster" and "EffectsMaster", and the snapshots the
// level uses ("Inside", "Gameplay", "MusicOnly", "TutorialPause").
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace level_audio {

inline nlohmann::json Library() {
    nlohmann::json catalog = nlohmann::json::array(), clips = nlohmann::json::object();
    for (const char* name :
         {"music_gameplay_fast", "music_gameplay_normal", "music_win_fanfare", "music_lose", "task_available",
          "task_accept", "task_blocked", "task_finished", "timer_tick"}) {
        // Each sound has one clip, named after it with "_1" added, and the clip table's key puts
        // the bundle name in front: "timer_tick" becomes "t/timer_tick_1".
        std::string clip = std::string(name) + "_1";
        catalog.push_back({{"Name", name}, {"SoundClipsNames", {clip}}, {"BundleName", "t"}});
        // True when the name starts with "music". This also covers the fanfares, so they last 2 s
        // like the level music, while task sounds and the tick last 0.1 s.
        bool music = std::string(name).rfind("music", 0) == 0;
        clips["t/" + clip] = {{"Duration", music ? 2.0 : 0.1}, {"SampleRate", 8000}};
    }
    // A sound group uses its id as the mixer group's name too, and its volume key is the id plus
    // "Volume", the same form as the mixer's VolumeParameter below.
    auto group = [](const char* id, nlohmann::json children = nlohmann::json::array()) {
        return nlohmann::json{{"soundGroupID", id}, {"childGroupIds", children},
                              {"mixerGroup", id},   {"volumeKey", std::string(id) + "Volume"},
                              {"minDB", -80},       {"maxDB", 0}};
    };
    nlohmann::json mixerGroups = nlohmann::json::array({{{"Name", "Master"}}});
    // Parents are listed before their children, starting from "Master", the only group without a
    // parent.
    for (auto [name, parent] : std::vector<std::pair<const char*, const char*>>{{"MusicMaster", "Master"},
                                                                                {"Music", "MusicMaster"},
                                                                                {"EffectsMaster", "Master"},
                                                                                {"Effects", "EffectsMaster"},
                                                                                {"UI", "EffectsMaster"}}) {
        mixerGroups.push_back(
            {{"Name", name}, {"Parent", parent}, {"VolumeParameter", std::string(name) + "Volume"}});
    }
    return {{"SoundCatalog", catalog},
            {"SoundGroupInfos",
             {group("MusicMaster", {"Music"}), group("EffectsMaster", {"Effects", "UI"}), group("Music"),
              group("Effects"), group("UI")}},
            {"AudioMixer",
             {{"Name", "TestMixer"},
              {"Groups", mixerGroups},
              {"Snapshots",
               {{{"Name", "Default"}},
                {{"Name", "Inside"}},
                {{"Name", "Gameplay"}},
                {{"Name", "MusicOnly"}},
                {{"Name", "TutorialPause"}}}}}},
            {"Clips", clips}};
}

}  // namespace level_audio
