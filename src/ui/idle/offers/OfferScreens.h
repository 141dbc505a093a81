/*
 * Splits the offer UI into screens, HUD buttons and idle events, with shared parts held in two
 * base classes. BundleOfferScreen carries the state of an offer-bundle purchase, and its
 * subclasses supply the offer id, the source string and the step after a purchase through virtual
 * hooks. StarterBundleOfferScreen stands outside that base and derives straight from UIScreen. The
 * buttons inherit their widget pointers and listening flag from OfferButton, and one button class
 * covers both bundle kinds. The two idle events receive their screen and save data as raw pointers
 * at construction.
 */
#pragma once
// The offers besides the store, each one product shown with the store's product view:
// - the starter bundle (StarterBundleOfferScreen, its HUD button StarterBundleButton and the
//   idle event ShowStarterBundleOffer), a real-money purchase through the product view, the
//   discounted product while the discount runs;
// - the welcome-back bundle (WelcomeBackBundleScreen, WelcomeBackBundleButton) and the milestone
//   bundle (MilestoneBundleScreen, MilestoneBundlesButton, the idle event MilestoneBundleEvent),
//   bought as offer bundles through the shop: the screen puts its own buy action in the view.
// A purchase that does not complete leaves the screen open and its view says why.
#include <memory>
#include <string>

#include "engine/core/TaskFwd.h"
#include "engine/scene/Behaviour.h"
#include "idle/IIdleEvent.h"
#include "ui/framework/screens/UIScreen.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class RectTransform;
class Text;
}  // namespace engine::ui
namespace Voredude::UI {
class IUIService;
struct ScreenData;
}  // namespace Voredude::UI
namespace Voredude::Idle::ProductOffer {
class ProductOfferSaveData;
}
namespace Voredude::Idle::UI::Store {
class IAPItemView;
}
namespace Voredude::Gameplay::Events {
class StarterBundleAvailableEvent;
class StarterBundlePurchasedEvent;
class WelcomeBackBundleAvailableEvent;
class WelcomeBackBundlePurchasedEvent;
class MilestoneBundleAvailableEvent;
class MilestoneBundlePurchasedEvent;
}  // namespace Voredude::Gameplay::Events
namespace ZizivodiVuruv::Shop::OfferBundles {
class IBundle;
}

namespace Voredude::Idle::UI {

// Static helpers only, so another screen can check and open the welcome-back offer without owning
// an instance. WelcomeBackScreen::Dispose asks WelcomeBackOfferActive first and opens the bundle
// only on true.
struct OfferScreens {
    static bool WelcomeBackOfferActive();
    // The origin is taken by value so the running task owns its text; a reference could dangle
    // when the caller detaches the task and returns. The service and the screen data are not
    // copied, so both must outlive the task.
    static engine::Task<> OpenWelcomeBackBundle(Voredude::UI::IUIService& ui,
                                                const Voredude::UI::ScreenData* data, std::string origin);
};

// The base of the two offer-bundle screens.
class BundleOfferScreen : public Voredude::UI::UIScreen {
public:
    void Setup() override;
    void Tick(float deltaTime) override;
    void HandleBuyButtonClick();
    Store::IAPItemView* _iapItemView = nullptr;
    engine::ui::Button* _closeButton = nullptr;

protected:
    // These three hooks are pure virtual, so a new bundle screen has to define them.
    // CurrentOfferId returns a string by value, which leaves the caller with its own copy even if
    // the current offer changes later.
    virtual std::string CurrentOfferId() const = 0;
    virtual const char* Source() const = 0;
    virtual void OnPurchased() = 0;
    void OnDestroy() override { _destroyed = true; }

private:
    // A member coroutine keeps a raw this pointer across each suspension. State such as _destroyed
    // can be read after a resume only while the object's memory still exists.
    engine::Task<> BuyAsync();
    int _currentRemainingSeconds = 0;
    bool _buying = false;
    bool _destroyed = false;
};

class WelcomeBackBundleScreen final : public BundleOfferScreen {
public:
    static constexpr const char* SceneName = "WelcomeBackBundleScreen";
    // An overload, not an override: it stores the origin and does none of the screen's own setup.
    // Declaring it would hide the inherited Setup() without arguments, which is why the
    // using-declaration below brings that one back.
    void Setup(std::string origin) { _origin = std::move(origin); }
    using BundleOfferScreen::Setup;
    const std::string& Origin() const { return _origin; }

protected:
    std::string CurrentOfferId() const override;
    const char* Source() const override { return "WelcomeBackBundle"; }
    void OnPurchased() override;

private:
    // Stays in effect when the Setup overload that takes an origin is not called.
    std::string _origin = "idle_hud_button";
};

// Differs from the welcome-back screen only in its scene name and hook results, and in having no
// origin; it adds no state of its own.
class MilestoneBundleScreen final : public BundleOfferScreen {
public:
    static constexpr const char* SceneName = "MilestoneBundleScreen";

protected:
    std::string CurrentOfferId() const override;
    const char* Source() const override { return "MilestoneBundle"; }
    void OnPurchased() override;
};

// The buying flag, the destroyed flag and the hooks of BundleOfferScreen do not exist here.
// Per-frame work overrides Update, where the bundle screens override Tick.
class StarterBundleOfferScreen final : public Voredude::UI::UIScreen {
public:
    static constexpr const char* SceneName = "StarterBundleOfferScreen";
    void Setup() override;
    void Update(float deltaTime) override;
    void HandlePurchaseComplete();
    Store::IAPItemView* _iapItemView = nullptr;
    engine::GameObject* _timerGroup = nullptr;
    engine::GameObject* _discountTag = nullptr;
    engine::ui::Button* _closeButton = nullptr;

private:
    bool _isDiscounted = false;
};

// The HUD's offer buttons: shown while their offer runs, with its time left.
class OfferButton : public engine::Behaviour {
public:
    engine::ui::Button* _button = nullptr;
    engine::ui::Text* _timerText = nullptr;
    engine::GameObject* _content = nullptr;
    const Voredude::UI::ScreenData* _screenData = nullptr;

protected:
    void Show(bool shown);
    bool _listening = false;
};

class StarterBundleButton final : public OfferButton {
public:
    void Start() override;
    void HandleAvailable(Gameplay::Events::StarterBundleAvailableEvent*);
    void HandlePurchased(Gameplay::Events::StarterBundlePurchasedEvent*);
    void Update(float deltaTime) override;
    void OnDestroy() override;
    void OpenScreen();

private:
    // A double, unlike the whole-second int in BundleOfferButton, so it can hold fractions of a
    // second between frames.
    double _currentSeconds = 0;
};

class BundleOfferButton final : public OfferButton {
public:
    enum class Kind { WelcomeBack, Milestone };
    // The default is WelcomeBack, so a milestone button needs this set to Milestone explicitly.
    Kind _kind = Kind::WelcomeBack;
    void Start() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;
    void OpenScreen();
    void HandleAvailable();
    void HandlePurchased();
    // Each event type needs a handler with its own signature, so these four adapters drop the
    // pointer and forward to the same two methods. As they never read the event, forward
    // declarations are enough here and a null pointer would do no harm.
    void OnWelcomeBack(Gameplay::Events::WelcomeBackBundleAvailableEvent*) { HandleAvailable(); }
    void OnWelcomeBackBought(Gameplay::Events::WelcomeBackBundlePurchasedEvent*) { HandlePurchased(); }
    void OnMilestone(Gameplay::Events::MilestoneBundleAvailableEvent*) { HandleAvailable(); }
    void OnMilestoneBought(Gameplay::Events::MilestoneBundlePurchasedEvent*) { HandlePurchased(); }

private:
    std::string OfferId() const;
    // Shared ownership keeps the bundle object alive while this button holds it, even if other
    // owners let go. It is null until assigned.
    std::shared_ptr<ZizivodiVuruv::Shop::OfferBundles::IBundle> _bundle;
    int _currentRemainingSeconds = 0;
};

class ShowStarterBundleOffer final : public Idle::IdleEventBase {
public:
    ShowStarterBundleOffer(const Voredude::UI::ScreenData* screenData,
                           ProductOffer::ProductOfferSaveData* save)
        : _screenData(screenData), _saveData(save) {}
    // Equal to the value in MilestoneBundleEvent and above the 10 of ShowRateUsEvent, so a change
    // can alter how this offer ranks against both.
    int Priority() const override { return 50; }
    bool DisableCameraInput() const override { return true; }
    bool BlockLevelStart() const override { return true; }
    void Execute() override;

private:
    // Execute returns void and cannot be awaited, so the waiting work has its own coroutine, the
    // same split that ShowRateUsEvent uses.
    engine::Task<> ExecuteAsync();
    const Voredude::UI::ScreenData* _screenData;
    ProductOffer::ProductOfferSaveData* _saveData;
};

// Uses the same priority and blocking answers as ShowStarterBundleOffer without sharing code, so a
// change of those rules has to be made in both classes. Both stored pointers are borrowed and must
// stay valid until the event has run.
class MilestoneBundleEvent final : public Idle::IdleEventBase {
public:
    MilestoneBundleEvent(const Voredude::UI::ScreenData* screenData, ProductOffer::ProductOfferSaveData* save)
        : _screenData(screenData), _saveData(save) {}
    int Priority() const override { return 50; }
    bool DisableCameraInput() const override { return true; }
    bool BlockLevelStart() const override { return true; }
    void Execute() override;

private:
    engine::Task<> ExecuteAsync();
    const Voredude::UI::ScreenData* _screenData;
    ProductOffer::ProductOfferSaveData* _saveData;
};

}  // namespace Voredude::Idle::UI
