/*
 * Draws the tester panel with ImGui as a layer of the engine's screen and feeds it SDL events.
 * Awake builds the binders by category and hooks up the layer and the event filter; events are
 * then stored in ImGui's input state, Update builds a frame from that state, and DrawScreen sends
 * the finished frame to the renderer. Whether an event is taken from the game depends on what the
 * last Update found. The code swaps the panel's own ImGui context in for its work and puts the
 * previous one back. Label texts arrive from separate routines through shared strings.
 */
#include "qatools/panel/QAToolsPanelWindow.h"

#include <SDL.h>
#include <imgui/imgui.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/IRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "qatools/bugreports/game/PetShopEmailReportSender.h"
#include "qatools/clickup/ClickUpTool.h"
#include "qatools/game/GameQATools.h"
#include "qatools/panel/QAToolsAttributes.h"
#include "qatools/widgets/BuildInfo.h"
#include "qatools/widgets/CreditsButton.h"
#include "qatools/widgets/TimeScale.h"
#include "qatools/widgets/TripleTouchDisable.h"

namespace QAToolsPanel {

namespace {
// A handle: a panel of an engine gone since (tests run several) is not handed out.
engine::Ref<QAToolsPanelWindow> g_current;

// Texts carry the rich-text colour tags of the game's labels; the panel shows them plain.
std::string WithoutTags(const std::string& text) {
    std::string out;
    // The header has no increment because a tag and a plain character advance by different
    // amounts. "<color=red>Hi</color>" gives "Hi"; other tags are kept, and a colour tag that
    // lacks its closing bracket ends the text there.
    for (size_t i = 0; i < text.size();) {
        if (text.compare(i, 7, "<color=") == 0 || text.compare(i, 8, "</color>") == 0) {
            auto close = text.find('>', i);
            if (close == std::string::npos) break;
            i = close + 1;
            continue;
        }
        out += text[i++];
    }
    return out;
}

// The given alpha replaces the colour's own, so one declared colour can serve several opacities.
ImVec4 ToIm(const engine::Color& c, float alpha) {
    return ImVec4(c.r, c.g, c.b, alpha);
}
}  // namespace

// Remembers the SDL platform the event callback was set on, so that OnDestroy can take it off
// again and ToDesign can convert positions. It stays null on another kind of platform.
class QAToolsPanelWindow::EventFilter {
public:
    engine::SdlPlatform* platform = nullptr;
};

// The binders of one category with their drawing state. StartLabels keeps raw pointers to these
// objects, so each must stay at its address while categories_ grows; categories_ therefore holds
// them by owning pointer.
struct QAToolsPanelWindow::Category {
    std::string name;
    // The header's state as last drawn; the label routines read it to skip work for a folded
    // category.
    bool open = false;
    std::vector<QAToolsButtonInfo> buttons;
    std::vector<QAToolsCategoryLevelButtonInfo> categoryButtons;
    struct Input {
        std::shared_ptr<QAToolsInputTextInfo> info;
        // One buffer per parameter, each holding up to 127 bytes of text and the terminator.
        std::vector<std::array<char, 128>> fields;
    };
    std::vector<Input> inputs;
    std::vector<std::shared_ptr<QAToolsLabelInfo>> labels;
    struct Credit {
        std::shared_ptr<QAToolsCreditsButtonInfo> info;
        Widgets::CreditsButton::CreditsButton row;
    };
    std::vector<Credit> credits;
    std::vector<std::shared_ptr<QAToolsCounterListInfo>> counterLists;
    std::vector<QAToolsKeyboardShortcutInfo> shortcuts;
};

// Calling it again returns the panel already there. Awake, not this method, sets g_current, and
// the object is kept across scene loads.
QAToolsPanelWindow* QAToolsPanelWindow::Install() {
    if (auto* panel = g_current.Get()) return panel;
    auto* object = engine::GameObject::Create(ObjectName);
    engine::GameObject::DontDestroyOnLoad(object);
    return object->AddComponent<QAToolsPanelWindow>();
}

QAToolsPanelWindow* QAToolsPanelWindow::Current() {
    return g_current.Get();
}

QAToolsRegistry& QAToolsPanelWindow::Declarations() {
    // Runs once for the process: the registry only appends, so a second pass would show each
    // control twice. The order of the calls sets the order of the categories in the panel.
    static const bool declared = [] {
        auto& r = QAToolsRegistry::Global();
        QATools::TimeScale::Declare(r);
        QATools::BuildInfo::Declare(r);
        Voredude::QA::GameQATools::Declare(r);
        Voredude::BugReports::BugReportButton::Declare(r);
        QATools::ClickUp::ClickUpTool::Declare(r);
        return true;
    }();
    (void)declared;
    return QAToolsRegistry::Global();
}

// The panel's context and font (its atlas rasterised, about 2 MiB with the texture made from it)
// are made when the panel is first opened: a game whose testers never open it never pays them.
void QAToolsPanelWindow::EnsureContext() {
    if (context_) return;
    // CreateContext makes the new context current only when there was none, so it is set by hand
    // and the previous one is restored at the end.
    auto* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // Without these names ImGui writes no layout or log file, so the window starts at its default
    // place in each run.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.DisplaySize =
        ImVec2(static_cast<float>(engine::kDesignWidth), static_cast<float>(engine::kDesignHeight));
    // The design screen is twice the window's size: everything is drawn twice as large.
    ImFontConfig font;
    font.SizePixels = 30;
    io.Fonts->AddFontDefault(&font);
    ImGui::StyleColorsDark();
    ImGui::GetStyle().ScaleAllSizes(2.0f);
    // The map holds scancodes because HandleEvent fills KeysDown by scancode; both must use the
    // same numbering.
    io.KeyMap[ImGuiKey_Tab] = SDL_SCANCODE_TAB;
    io.KeyMap[ImGuiKey_LeftArrow] = SDL_SCANCODE_LEFT;
    io.KeyMap[ImGuiKey_RightArrow] = SDL_SCANCODE_RIGHT;
    io.KeyMap[ImGuiKey_Home] = SDL_SCANCODE_HOME;
    io.KeyMap[ImGuiKey_End] = SDL_SCANCODE_END;
    io.KeyMap[ImGuiKey_Delete] = SDL_SCANCODE_DELETE;
    io.KeyMap[ImGuiKey_Backspace] = SDL_SCANCODE_BACKSPACE;
    io.KeyMap[ImGuiKey_Enter] = SDL_SCANCODE_RETURN;
    io.KeyMap[ImGuiKey_Escape] = SDL_SCANCODE_ESCAPE;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // Builds the atlas and returns it as bytes in the order red, green, blue, alpha; the pixels
    // remain the atlas's own.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface) {
        SDL_LockSurface(surface);
        for (int y = 0; y < h; ++y) {
            // Rows are stepped by the surface's pitch, which may be larger than w * 4.
            auto* row =
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < w; ++x) {
                const unsigned char* p = pixels + (y * w + x) * 4;
                // Repacks the bytes into one ARGB number: 255, 255, 255, 128 becomes 0x80ffffff.
                row[x] = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
            }
        }
        SDL_UnlockSurface(surface);
        fontTexture_ = engine::Texture::FromSurface(surface);
    }
    ImGui::SetCurrentContext(previous);
}

void QAToolsPanelWindow::Awake() {
    g_current = this;
    // This child's active flag is the panel's open state. The touch toggle, F1, the window's close
    // box and SetOpen all switch the same object, so they cannot disagree.
    panelObject_ = engine::GameObject::Create("Panel", &GetGameObject());
    panelObject_->SetActive(false);
    toggle_ = GetGameObject().AddComponent<TripleTouchDisable>();
    toggle_->objectsToToggle.push_back(panelObject_);
    BuildBinders();
    engine::RenderSystem::AddScreenLayer(this);

    filter_ = std::make_unique<EventFilter>();
    if (auto* engine = engine::Engine::Current()) {
        // Only this platform delivers SDL events. On another one the panel can still be opened
        // through SetOpen, but it gets no input. The callback captures this, so it must be removed
        // before the panel goes.
        if (auto* sdl = dynamic_cast<engine::SdlPlatform*>(&engine->Platform())) {
            filter_->platform = sdl;
            sdl->SetEventFilter([this](const SDL_Event& e) { return HandleEvent(e); });
        }
    }
}

// The flag is cleared first so that label routines still waiting stop without touching the panel.
// The event callback and the screen layer, which both refer to this object, are removed before the
// context is destroyed.
void QAToolsPanelWindow::OnDestroy() {
    *alive_ = false;
    if (filter_ && filter_->platform) filter_->platform->SetEventFilter({});
    engine::RenderSystem::RemoveScreenLayer(this);
    if (context_) ImGui::DestroyContext(context_);
    context_ = nullptr;
    // Cleared only when it still names this panel, so another panel that has taken the place stays
    // current.
    if (g_current.Get() == this) g_current = {};
}

bool QAToolsPanelWindow::IsOpen() const {
    return panelObject_ && panelObject_->ActiveSelf();
}

void QAToolsPanelWindow::SetOpen(bool open) {
    if (panelObject_) panelObject_->SetActive(open);
}

// Goes through the categories in declared order and picks each one's entries from the registry's
// lists, so controls of one kind also keep their declared order. Nothing is dropped, because
// Declare notes the category of each entry.
void QAToolsPanelWindow::BuildBinders() {
    const auto& registry = Declarations();
    for (const auto& name : registry.Categories()) {
        auto c = std::make_unique<Category>();
        c->name = name;
        for (const auto& b : registry.buttons)
            if (b.declaration.category == name)
                c->buttons.emplace_back(
                    b.operation, b.declaration.Arguments,
                    engine::Color(b.declaration.ColorR, b.declaration.ColorG, b.declaration.ColorB, 1),
                    b.declaration.ButtonName);
        for (const auto& b : registry.categoryButtons)
            if (b.declaration.category == name)
                c->categoryButtons.emplace_back(b.operation, b.declaration.Arguments);
        for (const auto& b : registry.inputs)
            if (b.declaration.category == name) {
                Category::Input input;
                input.info = std::make_shared<QAToolsInputTextInfo>(b.operation, b.declaration.name,
                                                                    b.declaration.color);
                // Sized from the argument kinds, so the count matches both the captions drawn
                // later and the number of texts that Invoke expects.
                input.fields.resize(input.info->ArgTypesList().size());
                // ImGui edits the buffer as a C string, so it must start with a terminator.
                for (auto& f : input.fields) f.fill(0);
                c->inputs.push_back(std::move(input));
            }
        for (const auto& b : registry.labels)
            if (b.declaration.category == name)
                c->labels.push_back(std::make_shared<QAToolsLabelInfo>(b.operation, b.declaration.Arguments,
                                                                       b.declaration.Color,
                                                                       b.declaration.UpdateFrequency));
        for (const auto& b : registry.credits)
            if (b.declaration.category == name) {
                Category::Credit credit;
                credit.info = std::make_shared<QAToolsCreditsButtonInfo>(b.operation, b.declaration.CreditId,
                                                                         b.declaration.UpdateFrequency);
                credit.row.Setup(credit.info);
                c->credits.push_back(std::move(credit));
            }
        for (const auto& b : registry.counterLists)
            if (b.declaration.category == name)
                c->counterLists.push_back(std::make_shared<QAToolsCounterListInfo>(b.operation));
        for (const auto& b : registry.shortcuts)
            if (b.declaration.category == name)
                c->shortcuts.emplace_back(b.operation, b.declaration.Key, b.declaration.Description);
        categories_.push_back(std::move(c));
    }
}

// Starts one endless routine per label at the first open. The flag prevents a second set; closing
// the panel does not end the routines, it only makes them skip the operation.
void QAToolsPanelWindow::StartLabels() {
    labelsStarted_ = true;
    for (auto& c : categories_) {
        for (size_t i = 0; i < c->labels.size(); ++i) {
            // Shared by the map and the routine's setText, so what the routine writes is what
            // DrawCategory reads. DrawCategory builds the same key, such as "Wallet#0" for that
            // category's first label.
            auto text = std::make_shared<std::string>();
            labelTexts_[c->name + "#" + std::to_string(i)] = text;
            Category* category = c.get();
            // A routine can outlast the panel, so it holds the flag weakly. In isActive the flag
            // is tested first, because IsOpen() and category are only valid while the panel lives.
            std::weak_ptr<bool> alive = alive_;
            QAToolsLabelInfo::LabelView view{[this, category, alive] {
                                                 return !alive.expired() && *alive.lock() && IsOpen() &&
                                                        category->open;
                                             },
                                             [text](const std::string& t) { *text = t; }};
            QAToolsLabelInfo::PropertyDrawUpdate(c->labels[i], std::move(view), [alive] {
                return !alive.expired() && *alive.lock();
            }).Forget();
        }
    }
}

// ImGui's display size is the design size, so window positions are converted through screen to
// render coordinates. Without an SDL platform the position is passed on unchanged.
engine::Vector2 QAToolsPanelWindow::ToDesign(float x, float y) const {
    if (filter_ && filter_->platform) return engine::ScreenToRender(filter_->platform->WindowToScreen(x, y));
    return {x, y};
}

// Returns true when the panel takes the event. Input is only stored here; controls react to it
// when the next Update builds a frame.
bool QAToolsPanelWindow::HandleEvent(const SDL_Event& event) {
    if (!panelObject_) return false;
    // Handled before the open check so that the key can also open a closed panel. Repeats are
    // ignored, or holding the key would flip it again and again.
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F1 && !event.key.repeat) {
        SetOpen(!IsOpen());
        return true;
    }
    if (!IsOpen()) return false;
    // An event can arrive after the panel opens but before its first Update, when there may be no
    // context yet.
    EnsureContext();
    auto* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    bool taken = false;
    switch (event.type) {
        case SDL_MOUSEMOTION: {
            auto p = ToDesign(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            io.MousePos = ImVec2(p.x, p.y);
            // The answer comes from the last frame, since ImGui works out what it wants only while
            // it builds one.
            taken = wantsMouse_;
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Other buttons are not recorded and stay with the game.
            if (event.button.button != SDL_BUTTON_LEFT) break;
            auto p = ToDesign(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            io.MousePos = ImVec2(p.x, p.y);
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            // A press is taken when it lands on the panel; its release goes where it went.
            if (down) {
                // The rectangle is tested too because a touch can press without any motion before
                // it: wantsMouse_ then still describes the old pointer position.
                pressOnPanel_ = wantsMouse_ || OverPanel(p.x, p.y);
                io.MouseDown[0] = true;
                // A press and its release can both arrive between two frames. The release then
                // waits in pendingUp_ until one frame has seen the button down; otherwise ImGui
                // would never notice the click.
                downSeen_ = false;
            } else if (!downSeen_) {
                pendingUp_ = true;
            } else {
                io.MouseDown[0] = false;
            }
            taken = pressOnPanel_;
            break;
        }
        case SDL_MOUSEWHEEL:
            // Added up, since several wheel events may come before ImGui uses and resets the
            // value.
            io.MouseWheel += static_cast<float>(event.wheel.y);
            taken = wantsMouse_;
            break;
        case SDL_TEXTINPUT:
            io.AddInputCharactersUTF8(event.text.text);
            taken = wantsKeyboard_;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const int sc = event.key.keysym.scancode;
            if (sc >= 0 && sc < IM_ARRAYSIZE(io.KeysDown)) io.KeysDown[sc] = event.type == SDL_KEYDOWN;
            // Read from SDL's modifier state, so the left and the right key both count.
            io.KeyShift = (SDL_GetModState() & KMOD_SHIFT) != 0;
            io.KeyCtrl = (SDL_GetModState() & KMOD_CTRL) != 0;
            taken = wantsKeyboard_;
            break;
        }
        default:
            break;
    }
    ImGui::SetCurrentContext(previous);
    return taken;
}

// The right and bottom edges are outside: a panel at x 30 with width 1020 covers 30 up to, but not
// including, 1050. The empty rectangle of a closed panel contains no point.
bool QAToolsPanelWindow::OverPanel(float x, float y) const {
    return x >= panelRect_.x && y >= panelRect_.y && x < panelRect_.x + panelRect_.width &&
           y < panelRect_.y + panelRect_.height;
}

// Must directly follow the control it names, because ImGui reports the rectangle of the last item
// drawn. Ids look like "Wallet/Caption".
void QAToolsPanelWindow::Record(const std::string& id) {
    ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    rects_[id] = engine::Rect{a.x, a.y, b.x - a.x, b.y - a.y};
}

// Answers for the last frame built; a control inside a folded category was not drawn and gives
// nullopt.
std::optional<engine::Rect> QAToolsPanelWindow::ControlRect(const std::string& id) const {
    auto it = rects_.find(id);
    if (it == rects_.end()) return std::nullopt;
    return it->second;
}

// Returns the text as the operation gave it, colour tags included; it is empty for an unknown id
// or before the first text arrives.
std::string QAToolsPanelWindow::LabelText(const std::string& id) const {
    auto it = labelTexts_.find(id);
    return it == labelTexts_.end() ? std::string() : *it->second;
}

void QAToolsPanelWindow::Update(float) {
    if (!IsOpen()) {
        // Resets what the last open frame left, so DrawScreen shows nothing and no later press is
        // measured against the old rectangle.
        frameReady_ = false;
        wantsMouse_ = wantsKeyboard_ = false;
        panelRect_ = {};
        return;
    }
    EnsureContext();
    if (!labelsStarted_) StartLabels();
    auto* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // Lets go of a held-back release one frame after the press was seen. For a quick tap, the
    // first Update shows the button down and the second shows it up, which completes the click.
    if (pendingUp_ && downSeen_) {
        io.MouseDown[0] = false;
        pendingUp_ = false;
    }
    const double now = engine::Time::RealtimeSinceStartup();
    // ImGui needs a step above zero, so the first frame and a clock that has not advanced use 1/60
    // s. Real time keeps the panel working while the game's time is stopped.
    io.DeltaTime = lastTime_ < 0 || now <= lastTime_ ? 1.0f / 60.0f : static_cast<float>(now - lastTime_);
    lastTime_ = now;
    rects_.clear();
    ImGui::NewFrame();
    // NewFrame has just read the button state, so a release from here on may be applied at once.
    downSeen_ = true;
    DrawPanel();
    ImGui::Render();
    // Kept for the events that arrive before the next frame.
    wantsMouse_ = io.WantCaptureMouse;
    wantsKeyboard_ = io.WantCaptureKeyboard;
    frameReady_ = true;
    ImGui::SetCurrentContext(previous);
}

void QAToolsPanelWindow::DrawPanel() {
    // Applies only when the window first appears, so a tester can move and resize it afterwards.
    ImGui::SetNextWindowPos(ImVec2(30, 120), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(1020, 1500), ImGuiCond_FirstUseEver);
    bool open = true;
    if (ImGui::Begin("QA Tools", &open)) {
        for (auto& c : categories_) DrawCategory(*c);
    }
    // Read before End(), while this is still the current window. End() stands outside the if
    // because it must follow Begin() even when the window is collapsed.
    ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    panelRect_ = engine::Rect{pos.x, pos.y, size.x, size.y};
    ImGui::End();
    // The tool's window belongs to the same ImGui frame; it is closed only after its Draw has
    // returned false.
    if (auto* tool = QATools::ClickUp::ClickUpTool::Current())
        if (!tool->Draw()) QATools::ClickUp::ClickUpTool::Close();
    if (!open) SetOpen(false);
}

void QAToolsPanelWindow::DrawCategory(Category& c) {
    // Keeps equal captions in different categories apart. It needs a matching PopID on both ways
    // out, the early return included.
    ImGui::PushID(c.name.c_str());
    c.open = ImGui::CollapsingHeader(c.name.c_str());
    Record(c.name);
    if (!c.open) {
        ImGui::PopID();
        return;
    }
    // Counts on through the kinds of control below, so two with the same caption in one category
    // still get different ImGui ids.
    int id = 0;
    for (auto& b : c.categoryButtons) {
        ImGui::PushID(id++);
        if (ImGui::Button(("Open " + c.name).c_str())) b.Invoke();
        // The empty name after the slash mirrors PressButton, where an empty name means the
        // category-level button.
        Record(c.name + "/");
        ImGui::PopID();
    }
    const float width = ImGui::GetContentRegionAvail().x;
    float x = 0;
    for (auto& b : c.buttons) {
        const float w = ImGui::CalcTextSize(b.ButtonName().c_str()).x + ImGui::GetStyle().FramePadding.x * 2;
        // x is the width already used in the row. With a width of 1000, buttons of 400 and a
        // spacing of 16, the second ends at 816 and stays; the third would end at 1232, so it
        // starts a new row and x restarts at 0.
        if (x > 0 && x + w < width)
            ImGui::SameLine();
        else
            x = 0;
        x += w + ImGui::GetStyle().ItemSpacing.x;
        ImGui::PushID(id++);
        const auto& col = b.Color();
        ImGui::PushStyleColor(ImGuiCol_Button, ToIm(col, 0.55f));
        ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ToIm(col, 0.75f));
        ImGui::PushStyleColor(ImGuiCol_ButtonActive, ToIm(col, 0.95f));
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0, 0, 0, 1));
        if (ImGui::Button(b.ButtonName().c_str())) b.Invoke();
        // Must equal the number of colours pushed above, or the style would leak into later
        // controls.
        ImGui::PopStyleColor(4);
        Record(c.name + "/" + b.ButtonName());
        ImGui::PopID();
    }
    for (size_t i = 0; i < c.labels.size(); ++i) {
        auto it = labelTexts_.find(c.name + "#" + std::to_string(i));
        // Until its routine has delivered a text, a label is drawn empty.
        const std::string text = it == labelTexts_.end() ? std::string() : WithoutTags(*it->second);
        ImGui::PushStyleColor(ImGuiCol_ChildBg, ToIm(c.labels[i]->Color(), c.labels[i]->Color().a));
        ImGui::PushID(id++);
        const ImVec2 textSize = ImGui::CalcTextSize(text.c_str());
        // Each label uses the same child name; the id pushed before it tells them apart. The
        // height follows the text, so a label of several lines gets a taller box.
        ImGui::BeginChild("label", ImVec2(0, textSize.y + 20), false);
        ImGui::TextUnformatted(text.c_str());
        ImGui::EndChild();
        ImGui::PopID();
        ImGui::PopStyleColor();
    }
    for (auto& input : c.inputs) {
        ImGui::PushID(id++);
        // The name goes through "%s" so that a percent sign in it is not read as a format.
        ImGui::TextColored(ToIm(input.info->Color(), 1), "%s", input.info->Name().c_str());
        const auto& names = input.info->MethodInfo()->ParameterTypeNames();
        for (size_t f = 0; f < input.fields.size(); ++f) {
            // Captions are type names, so two "Int32" parameters would otherwise share one ImGui
            // id.
            ImGui::PushID(static_cast<int>(f));
            ImGui::SetNextItemWidth(280);
            ImGui::InputText(names[f].c_str(), input.fields[f].data(), input.fields[f].size());
            Record(c.name + "/" + input.info->Name() + "#" + std::to_string(f));
            // Puts the next field, or after the last one the Run button, on the same row.
            ImGui::SameLine();
            ImGui::PopID();
        }
        if (ImGui::Button("Run")) {
            std::vector<std::string> texts;
            // Reads each buffer up to its terminator, in parameter order. Conversion and its error
            // messages are left to Invoke.
            for (auto& f : input.fields) texts.emplace_back(f.data());
            input.info->Invoke(texts);
        }
        Record(c.name + "/" + input.info->Name());
        ImGui::PopID();
    }
    for (auto& credit : c.credits) {
        ImGui::PushID(id++);
        // Called before the row's name and value are read, so the line shows the refreshed state.
        credit.row.Refresh();
        ImGui::Text("%s: %s", credit.row.CreditName().c_str(), credit.row.ValueText().c_str());
        for (int step : Widgets::CreditsButton::CreditsButton::MinusSteps) {
            // The step is at once the id, the caption, the amount applied and the end of the
            // recorded key.
            ImGui::PushID(step);
            if (ImGui::Button(std::to_string(step).c_str())) credit.row.OnButtonClick(step);
            Record(c.name + "/" + credit.info->CreditId + "/" + std::to_string(step));
            ImGui::SameLine();
            ImGui::PopID();
        }
        // Here the sign is added by hand, because to_string writes none for a positive number; the
        // recorded key carries it too, as in "/+5" for a step of 5.
        for (int step : Widgets::CreditsButton::CreditsButton::PlusSteps) {
            ImGui::PushID(step);
            if (ImGui::Button(("+" + std::to_string(step)).c_str())) credit.row.OnButtonClick(step);
            Record(c.name + "/" + credit.info->CreditId + "/+" + std::to_string(step));
            ImGui::SameLine();
            ImGui::PopID();
        }
        // Ends the row that the last SameLine left open; the next control would otherwise join it.
        ImGui::NewLine();
        ImGui::PopID();
    }
    for (auto& list : c.counterLists) {
        ImGui::PushID(id++);
        // Fetched anew in each frame while the category is unfolded. UpdateCounter does not
        // replace this list, so pressing a button inside the loop is possible; the fetched counts
        // follow in the next frame.
        for (auto& counter : list->GetCounterDataList()) {
            if (!counter) continue;
            // The buttons of each counter are all captioned "-1" and "+1", so the counter's id
            // keeps them distinct.
            ImGui::PushID(counter->ID.c_str());
            ImGui::TextUnformatted(counter->ToString().c_str());
            ImGui::SameLine();
            if (ImGui::Button("-1")) list->UpdateCounter(counter, -1);
            Record(c.name + "/" + counter->ID + "/-1");
            ImGui::SameLine();
            if (ImGui::Button("+1")) list->UpdateCounter(counter, 1);
            Record(c.name + "/" + counter->ID + "/+1");
            ImGui::PopID();
        }
        ImGui::PopID();
    }
    for (auto& s : c.shortcuts) {
        const char* key = SDL_GetKeyName(static_cast<SDL_Keycode>(s.Key));
        ImGui::Text("%s  %s", key, s.Description.c_str());
    }
    ImGui::PopID();
}

void QAToolsPanelWindow::DrawScreen(engine::IRenderer& renderer) {
    // The draw data comes from the last Update and stays valid until the next NewFrame, so nothing
    // is drawn before a frame has been built.
    if (!frameReady_ || hiddenForCapture_ || !IsOpen() || !context_) return;
    auto* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    ImDrawData* data = ImGui::GetDrawData();
    // Declared outside the loop so that their memory is reused from one list to the next.
    std::vector<engine::Vertex> vertices;
    std::vector<int> indices;
    for (int n = 0; data && n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        vertices.resize(static_cast<size_t>(list->VtxBuffer.Size));
        for (int i = 0; i < list->VtxBuffer.Size; ++i) {
            const ImDrawVert& v = list->VtxBuffer[i];
            const ImU32 c = v.col;
            vertices[i].position = {v.pos.x, v.pos.y};
            vertices[i].uv = {v.uv.x, v.uv.y};
            // ImGui packs red in the lowest byte and alpha in the highest: 0xff0000ff is opaque
            // red.
            vertices[i].color = engine::Color((c & 0xff) / 255.0f, ((c >> 8) & 0xff) / 255.0f,
                                              ((c >> 16) & 0xff) / 255.0f, ((c >> 24) & 0xff) / 255.0f);
        }
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback || cmd.ElemCount == 0) continue;
            // ImGui gives left, top, right and bottom, while the engine's Rect takes a width and a
            // height: 30, 120, 1050, 1620 becomes 1020 by 1500.
            engine::Rect clip{cmd.ClipRect.x, cmd.ClipRect.y, cmd.ClipRect.z - cmd.ClipRect.x,
                              cmd.ClipRect.w - cmd.ClipRect.y};
            if (clip.width <= 0 || clip.height <= 0) continue;
            renderer.SetClipRect(&clip);
            indices.resize(cmd.ElemCount);
            // A command's indices start at IdxOffset and count from VtxOffset, while the whole
            // list's vertices are passed on. With a VtxOffset of 100, index 3 therefore becomes
            // 103.
            for (unsigned i = 0; i < cmd.ElemCount; ++i)
                indices[i] =
                    static_cast<int>(list->IdxBuffer[static_cast<int>(cmd.IdxOffset + i)] + cmd.VtxOffset);
            // Plain shapes use the font texture as well, because ImGui's atlas contains a white
            // pixel for them.
            renderer.DrawGeometry(fontTexture_.get(), vertices.data(), static_cast<int>(vertices.size()),
                                  indices.data(), static_cast<int>(indices.size()));
        }
    }
    // Lifts the last command's clipping, which would otherwise cut off whatever is drawn next.
    renderer.SetClipRect(nullptr);
    ImGui::SetCurrentContext(previous);
}

}  // namespace QAToolsPanel
