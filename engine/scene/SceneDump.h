#pragma once
// A census of what the scenes hold at one moment, as JSON: every object of every loaded scene
// (the persistent one included) with its path, activity, components (class names), world and
// screen rectangles, sorting layer and order, its place in the drawing sequence and whether it
// is drawn now. A test tool: `petshop --dump-scene FILE` writes it after the last frame, and
// tests read it to check what a real run built and shows.
//
// Format (one object per entry of "objects", parents before their children):
//   {"frame": 1234, "design": [1080, 1920],
//    "camera": {"position": [x, y], "orthographicSize": s, "visible": [x, y, w, h]},
//    "objects": [{"id": 0, "parent": -1, "instance": 4711, "scene": "Game", "path": "Level_x/Reception",
//                 "name": "Reception", "active": true, "components": ["engine::SpriteRenderer"],
//                 "position": [x, y],
//                 "world": [x, y, w, h],        // sprite or collider bounds, world units
//                 "screen": [x, y, w, h],       // design pixels, origin bottom-left
//                 "sortingLayer": "Default", "order": 0, "drawIndex": 17,
//                 "canvas": "Popups", "canvasOrder": 10, "alpha": 1,
//                 "drawn": true}, ...]}
// "instance" is the object's instance id, so a test that holds an object finds its entry.
// "world", "sortingLayer", "order" and "drawIndex" are there for objects with a sprite renderer
// (the layer and order are the outermost sorting group's when one holds it; "drawIndex" counts
// the world's renderers in drawing order), "world" also for a collider alone; "canvas",
// "canvasOrder" and "alpha" for interface objects. "drawn" says whether something of the
// object itself is painted in the frame: active, enabled, not transparent, and (world objects)
// inside the main camera's view or (interface objects) on an enabled canvas inside the design
// screen.
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class SceneManager;

class SceneDump {
public:
    static nlohmann::ordered_json Dump(SceneManager& scenes, long frame);
    // Writes the dump to a file (whole or not at all); false with a reason when it cannot.
    static bool Write(SceneManager& scenes, long frame, const std::string& file, std::string& error);
};

}  // namespace engine
