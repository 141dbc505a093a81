#pragma once
// The dialogue assets of the game, read from data/dialogues/ (docs/dialogues.md):
// - "characters.json": the speakers (`CharacterDialogueData`);
// - "balloons.json": the balloon layouts (`DialogueViewConfig`);
// - "<name>.json": one dialogue each, its kind named by "type" ("DialogueData",
//   "GameplayTutorialData", ...), its steps by their kind ("TextViewData", ...).
// Highlight references (named slots a target registers itself in) are made on first use.
//
// Every asset is read once and kept for the run: one run-time object per asset, as the steps
// keep their run-time state in themselves. A file that cannot be read is logged with the file
// and the field, and gives no dialogue.
//
// The kinds of dialogues, steps and views are registration tables (RegisterDialogueKind,
// RegisterStepKind, RegisterView): Dialogues::RegisterDialogueKinds() adds the dialogue
// framework's, Tutorials::RegisterTutorialKinds() the level tutorials'.
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <typeindex>

#include "engine/core/Math.h"
#include "narrative/dialogue/DialogueData.h"

namespace Voredude::Dialogues {

class HighlightReference;

// A speaking character: its name (shown as it stands, not looked up), its portrait (an emoji
// picture by name) and the tint of the portrait's frame.
class CharacterDialogueData {
public:
    const std::string& Name() const { return _name; }
    const std::string& Sprite() const { return _sprite; }
    engine::Color Color() const { return _color; }

    std::string _id;
    std::string _name;
    std::string _sprite;
    engine::Color _color{1, 1, 1, 1};
};

// A balloon layout: the balloon template and where it sits in its parent (anchors, pivot and
// an inset: left and bottom by the padding, right and top by the same amounts).
class DialogueViewConfig {
public:
    const std::string& BalloonTemplate() const { return _balloonTemplate; }
    engine::Vector2 AnchorMin() const { return _anchorMin; }
    engine::Vector2 AnchorMax() const { return _anchorMax; }
    engine::Vector2 Pivot() const { return _pivot; }
    engine::Vector2 Padding() const { return _padding; }

    std::string _id;
    std::string _balloonTemplate = "Balloon";
    engine::Vector2 _anchorMin{0, 0};
    engine::Vector2 _anchorMax{1, 0.2f};
    engine::Vector2 _pivot{0.5f, 0};
    engine::Vector2 _padding{0, 0};
};

class DialogueLibrary;

// What a reader of one file needs: the file's name for messages, typed field readers and the
// library's shared assets. Every failure throws DialogueDataError "<file>: <field>: <what>".
class DialogueReadContext {
public:
    DialogueReadContext(DialogueLibrary& library, std::string file)
        : _library(library), _file(std::move(file)) {}

    const std::string& File() const { return _file; }
    DialogueLibrary& Library() const { return _library; }
    // The field names of messages are prefixed with this (e.g. "steps[3].").
    void SetPrefix(std::string prefix) { _prefix = std::move(prefix); }

    [[noreturn]] void Fail(const std::string& field, const std::string& what) const;

    std::string Text(const nlohmann::json& json, const char* field, const std::string& fallback = {}) const;
    bool Bool(const nlohmann::json& json, const char* field, bool fallback) const;
    float Float(const nlohmann::json& json, const char* field, float fallback) const;
    int Int(const nlohmann::json& json, const char* field, int fallback) const;
    engine::Vector2 Vector(const nlohmann::json& json, const char* field, engine::Vector2 fallback) const;
    engine::Color Colour(const nlohmann::json& json, const char* field, engine::Color fallback) const;
    // Shared assets by name; none when the field is absent or empty, an error when unknown.
    const CharacterDialogueData* Character(const nlohmann::json& json, const char* field) const;
    const DialogueViewConfig* Config(const nlohmann::json& json, const char* field) const;
    HighlightReference* Reference(const nlohmann::json& json, const char* field) const;
    // A class named in the type registry (a "type reference"); none when absent or empty.
    std::optional<std::type_index> Type(const nlohmann::json& json, const char* field) const;
    const DialogueViewTemplate* View(const std::string& name, const std::string& field) const;
    // A step of the dialogue being read, by name.
    ViewData* Step(const DialogueData& dialogue, const nlohmann::json& name, const std::string& field) const;

private:
    DialogueLibrary& _library;
    std::string _file;
    std::string _prefix;
};

class DialogueLibrary {
public:
    using DialogueFactory = std::unique_ptr<DialogueData> (*)();
    using StepFactory = std::unique_ptr<ViewData> (*)();
    struct StepKind {
        StepFactory Make = nullptr;
        // The view a step of this kind shows when its file names none.
        std::string DefaultView;
    };

    // The shipped assets: data/dialogues/ under the streaming-assets folder.
    static DialogueLibrary& Shipped();
    explicit DialogueLibrary(std::filesystem::path folder);
    ~DialogueLibrary();
    DialogueLibrary(const DialogueLibrary&) = delete;
    DialogueLibrary& operator=(const DialogueLibrary&) = delete;

    const std::filesystem::path& Folder() const { return _folder; }

    const CharacterDialogueData* Character(const std::string& id);
    const DialogueViewConfig* Config(const std::string& id);
    // The reference of that name, made on first use.
    HighlightReference* Reference(const std::string& name);
    // The dialogue of the file "<name>.json", read on first use; none (logged) when it cannot
    // be read. A name is one file name: no folders, no "..".
    DialogueData* Dialogue(const std::string& name);
    // Reads a dialogue from JSON text the caller holds (tests); throws DialogueDataError.
    std::unique_ptr<DialogueData> Read(const nlohmann::json& json, const std::string& file);

    static void RegisterDialogueKind(const std::string& type, DialogueFactory factory);
    static void RegisterStepKind(const std::string& type, StepKind kind);
    static void RegisterView(const DialogueViewTemplate& view);
    static const DialogueViewTemplate* FindView(const std::string& name);
    static const StepKind* FindStepKind(const std::string& type);

private:
    void LoadShared();
    std::filesystem::path _folder;
    bool _sharedLoaded = false;
    std::map<std::string, std::unique_ptr<CharacterDialogueData>> _characters;
    std::map<std::string, std::unique_ptr<DialogueViewConfig>> _configs;
    std::map<std::string, std::unique_ptr<HighlightReference>> _references;
    std::map<std::string, std::unique_ptr<DialogueData>> _dialogues;
};

// Adds the dialogue framework's kinds (dialogue, text, effect, input, highlight and UI
// interaction steps, their views) to the tables. Safe to call again.
void RegisterDialogueKinds();

}  // namespace Voredude::Dialogues
