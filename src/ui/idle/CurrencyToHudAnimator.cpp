#include "ui/idle/CurrencyToHudAnimator.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "economy/currencies/AnimateCurrencyEarnedEvent.h"
#include "economy/currencies/CurrencySaveData.h"
#include "economy/currencies/CurrencyType.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/SaveData.h"
#include "ui/framework/screens/IUIService.h"
#include "ui/framework/screens/ScreenLayoutKit.h"
#include "ui/level/screens/LevelScreens.h"

namespace Voredude::UI {

namespace {

using Kit = ScreenLayoutKit;
using ServiceLocator::GameServices;

// Over every screen, the loading screen included: the flight ends on the counters.
constexpr int kSortingOrder = 900;

double Now() {
    auto* engine = engine::Engine::Current();
    return engine ? engine->UnscaledTime() : 0;
}

Currencies::CurrencySaveData* Wallet() {
    auto* service = GameServices::GetService<SaveService::ISaveService>();
    auto* save = service ? service->SaveData() : nullptr;
    return save ? save->GetData<Currencies::CurrencySaveData>() : nullptr;
}

}  // namespace

// ---- AnimatedCurrencyLabel ----

void AnimatedCurrencyLabel::SetAmount(int amount) {
    _amount = amount;
    if (_countLabel) _countLabel->SetText(std::to_string(amount));
}

void AnimatedCurrencyLabel::Increment(int increment) {
    SetAmount(_amount + increment);
    // One pulse at a time, always from the counter's own size: pulses started on top of each
    // other would grow it with every icon.
    engine::tween::KillByTarget(&GetGameObject());
    GetGameObject().SetLocalScale({1, 1, 1});
    engine::tween::PunchScale(&GetGameObject(), {0.25f, 0.25f, 0}, 0.2f)
        .SetLink(&GetGameObject())
        .SetUpdate(true);
}

// ---- CurrencyToHudAnimator ----

void CurrencyToHudAnimator::Setup() {
    if (_overlay) _overlay->SetActive(false);
    auto* bus = GameServices::GetService<IEventManager>();
    if (!bus || _listening) return;
    _listening = true;
    bus->AddEventListener<Currencies::AnimateCurrencyEarnedEvent>(
        this, &CurrencyToHudAnimator::HandleEarnedCurrency);
    // The overlay draws over every screen: once the coins have landed, the counters it keeps up
    // for a moment belong to the screen they landed on, and a screen opened after it would have
    // them over its title.
    if (auto* screens = GameServices::GetService<IUIService>())
        _screenChanged = screens->OnSceneChanged().Connect([this](IUIScreen*) { HandleScreenChanged(); });
}

void CurrencyToHudAnimator::HandleScreenChanged() {
    if (_running > 0) {
        // Still flying: the counters go as soon as the last icon lands.
        _hideTime = 0;
        _screenChangedInFlight = true;
        return;
    }
    _hideTime = 0;
    if (_overlay) _overlay->SetActive(false);
}

void CurrencyToHudAnimator::Dispose() {
    auto* bus = GameServices::GetService<IEventManager>();
    if (bus && _listening) {
        bus->RemoveEventListener<Currencies::AnimateCurrencyEarnedEvent>(
            this, &CurrencyToHudAnimator::HandleEarnedCurrency);
    }
    _listening = false;
    _screenChanged.Disconnect();
}

bool CurrencyToHudAnimator::IsShowing() const {
    return _overlay && _overlay->ActiveSelf();
}

AnimatedCurrencyLabel* CurrencyToHudAnimator::Label(const std::string& currencyId) const {
    for (auto* label : _labels)
        if (label && label->_currencyId == currencyId) return label;
    return nullptr;
}

void CurrencyToHudAnimator::HandleEarnedCurrency(Currencies::AnimateCurrencyEarnedEvent* e) {
    if (!e) return;
    const engine::Rect place = e->Origin();
    const engine::Vector2 centre{place.x + place.width / 2, place.y + place.height / 2};
    StartTask([this, amount = e->Amount(), centre, done = e->CompleteCallback()]() mutable {
        return AnimateCurrency(std::move(amount), centre, std::move(done));
    }).Forget();
}

engine::Task<> CurrencyToHudAnimator::AnimateCurrency(Currencies::Cost amount, engine::Vector2 origin,
                                                      std::function<void()> completed) {
    // Whatever happens below, the caller hears the flight ended (a skipped one included).
    struct Completion {
        std::function<void()> run;
        ~Completion() {
            if (run) run();
        }
    } completion{std::move(completed)};
    if (_overlay) _overlay->SetActive(true);
    _hideTime = Now() + _uptime;
    ++_running;
    auto* wallet = Wallet();
    // The counters step back by what this flight brings and count up as the icons land.
    struct Batch {
        AnimatedCurrencyLabel* label;
        std::string icon;
        int amount;
        int icons;
    };
    std::vector<Batch> batches;
    // The burst's own numbers: the game's seeded sequence is left to the game.
    static std::minstd_rand scatter(7);
    std::uniform_real_distribution<float> angles(0.0f, 6.2832f), radii(40.0f, 160.0f);
    // Flights of one currency at once share its counter: the first puts the wallet's amount up
    // (the counter may not have followed the wallet while no flight ran), the later ones step
    // back from what it shows.
    struct InFlight {
        std::map<std::string, int>& counts;
        std::vector<std::string> ids;
        ~InFlight() {
            for (const auto& id : ids) --counts[id];
        }
    } inFlight{_inFlight, {}};
    for (const auto& entry : amount.CostData()) {
        if (!entry.Currency || entry.Cost <= 0) continue;
        auto* label = Label(entry.Currency->Id());
        if (!label) continue;
        const int inWallet = wallet ? wallet->GetAmount(entry.Currency) : label->Amount();
        if (_inFlight[entry.Currency->Id()]++ == 0) label->SetAmount(inWallet);
        inFlight.ids.push_back(entry.Currency->Id());
        label->SetAmount(label->Amount() - entry.Cost);
        batches.push_back(
            {label, entry.Currency->Id(), entry.Cost, std::clamp(entry.Cost, 1, _maxParticlesPerType)});
    }
    for (const auto& batch : batches) {
        std::vector<engine::ui::RectTransform*> icons;
        auto* parent = _currencyRoot ? _currencyRoot : &GetGameObject();
        for (int i = 0; i < batch.icons; ++i) {
            auto* rect = Kit::Place(parent, "Flying" + batch.icon, {0, 0}, {90, 90}, origin);
            Kit::Label(rect, Gameplay::UI::SpriteTag(batch.icon), 72, Kit::kInk);
            const float angle = angles(scatter);
            const float radius = radii(scatter);
            engine::tween::AnchorPos(
                rect, {origin.x + radius * std::cos(angle), origin.y + radius * std::sin(angle)}, 0.25f)
                .SetLink(&rect->GetGameObject())
                .SetUpdate(true);
            icons.push_back(rect);
        }
        co_await engine::DelayRealtime(350);
        // Each icon carries the amount's share rounded up, as long as some is left: 25 coins
        // fly as eight icons of 3, one of 1 and one of 0.
        const int share = (batch.amount + batch.icons - 1) / batch.icons;
        int left = batch.amount;
        for (size_t i = 0; i < icons.size(); ++i) {
            const int carried = std::clamp(share, 0, left);
            left -= carried;
            auto* icon = &icons[i]->GetGameObject();
            auto* label = batch.label;
            engine::tween::AnchorPos(icons[i], label->CurrencyPosition(), _flightSeconds)
                .SetEase(engine::tween::Ease::InQuad)
                .SetUpdate(true)
                .SetLink(icon)
                .OnComplete([icon, label, carried] {
                    label->Increment(carried);
                    engine::GameObject::Destroy(icon);
                });
            co_await engine::DelayRealtime(60);
        }
        co_await engine::DelayRealtime(static_cast<int>(_flightSeconds * 1000) + 50);
        ++_flights;
    }
    --_running;
    _hideTime = _screenChangedInFlight ? 0 : Now() + _uptime;
    if (_running == 0) _screenChangedInFlight = false;
    if (!_hideRunning) StartTask([this] { return HideWhenIdle(); }).Forget();
    // The caller hears of the flight once the overlay has gone.
    auto hidden = engine::WaitUntil([this] { return !IsShowing(); });
    co_await hidden;
}

engine::Task<> CurrencyToHudAnimator::HideWhenIdle() {
    _hideRunning = true;
    while (_running > 0 || Now() < _hideTime) co_await engine::DelayRealtime(200);
    _hideRunning = false;
    if (_overlay) _overlay->SetActive(false);
}

CurrencyToHudAnimator* CurrencyToHudAnimator::Build(engine::GameObject* parent) {
    auto* object = engine::GameObject::Create("CurrencyToHudAnimator", parent);
    auto* animator = object->AddComponent<CurrencyToHudAnimator>();
    auto* canvas = engine::ui::CreateCanvas(SceneName, *parent->GetScene(), kSortingOrder);
    engine::GameObject* root = &canvas->GetGameObject();
    // The overlay takes no taps.
    if (auto* raycaster = root->GetComponent<engine::ui::GraphicRaycaster>()) raycaster->SetEnabled(false);
    // The counters stand where the HUD shows coins and gems.
    engine::GameObject* content = &Kit::Fill(root, "Content")->GetGameObject();
    animator->_currencyRoot = content;
    auto counter = [&](const char* name, const char* id, float x) {
        auto* rect = Kit::Place(content, name, {1, 1}, {300, 130}, {x, -110});
        Kit::Panel(rect, {1, 0.97f, 0.85f, 1}, 44);
        engine::GameObject* g = &rect->GetGameObject();
        Kit::Label(Kit::Place(g, "Icon", {0, 0.5f}, {100, 100}, {62, 0}), Gameplay::UI::SpriteTag(id), 66,
                   Kit::kInk);
        auto* label = g->AddComponent<AnimatedCurrencyLabel>();
        label->_currencyId = id;
        label->_countLabel = Kit::Label(Kit::Place(g, "Count", {0, 0.5f}, {180, 90}, {200, 0}), "0", 50,
                                        Kit::kInk, true, engine::ui::TextAnchor::MiddleLeft);
        // Where the icons land: the counter's icon, in design space.
        label->_position = {Kit::kDesignSize.x + x - 150 + 62, Kit::kDesignSize.y - 110};
        animator->_labels.push_back(label);
    };
    counter("Gems", "gems", -185);
    counter("Coins", "coins", -505);
    animator->_overlay = root;
    return animator;
}

}  // namespace Voredude::UI
