/*
 * Builds the game's input action set from one embedded JSON description and lets listener objects
 * subscribe to it. The constructor parses the text and caches a pointer to both maps and to each
 * of their actions, so later use needs no lookup by name. AddCallbacks then ties a listener's
 * methods to those actions and records the connections in a per-map list in the wrapper;
 * RemoveCallbacks, SetCallbacks and Dispose use that record to undo them. Names must agree between
 * the JSON and the lookups. Dispose ends the object's use: it cuts the connections, releases the
 * asset and clears the cached pointers.
 */
#include "core/input/VoredudeInputActions.h"

#include <algorithm>
#include <stdexcept>

namespace Voredude::Input {

namespace {

// Every map, action and binding carries a fixed identifier; the values mean nothing.
constexpr std::string_view kDescription = R"json({
  "name": "VoredudeInputActions",
  "maps": [
    {
      "name": "Idle", "id": "1ff83184-143f-469e-ba1d-8e2753749d10",
      "actions": [
        {"name": "PanDelta", "type": "Value", "id": "0177f6dd-8c5a-45dd-871e-6c53f5f5ba41", "expectedControlType": "Vector2", "processors": "", "interactions": "", "initialStateCheck": true},
        {"name": "CursorZoom", "type": "PassThrough", "id": "0f2d810d-f72a-4c49-b287-c9bf2d5514c4", "expectedControlType": "Axis", "processors": "", "interactions": "", "initialStateCheck": false},
        {"name": "CursorZoomPosition", "type": "Value", "id": "5d39ca12-c99b-4de1-878a-b7bd6a8b5d22", "expectedControlType": "Vector2", "processors": "", "interactions": "", "initialStateCheck": true},
        {"name": "PinchA", "type": "PassThrough", "id": "65bf393f-2a5c-43a3-9118-30730816409d", "expectedControlType": "Vector2", "processors": "", "interactions": "", "initialStateCheck": false},
        {"name": "PinchB", "type": "PassThrough", "id": "6bd0202d-d0c6-47c5-8fa2-dcaaf7d1e109", "expectedControlType": "Vector2", "processors": "", "interactions": "", "initialStateCheck": false},
        {"name": "Pinch", "type": "Button", "id": "9de32fa0-794c-4a0e-8b05-ac930591bc54", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false},
        {"name": "Pan", "type": "Button", "id": "37ecfc67-3aad-4ea7-8490-140e6cf26c8d", "expectedControlType": "Button", "processors": "OneMinus", "interactions": "", "initialStateCheck": false},
        {"name": "Interact", "type": "Button", "id": "356f0ebe-50e8-4822-a735-66b019efb4ba", "expectedControlType": "Button", "processors": "", "interactions": "Tap", "initialStateCheck": false},
        {"name": "InteractSecond", "type": "Button", "id": "c4d321d1-30f4-48ea-a344-3174244ccf4f", "expectedControlType": "Button", "processors": "", "interactions": "Tap", "initialStateCheck": false},
        {"name": "InteractThird", "type": "Button", "id": "89a4a897-5b3f-425e-a626-3740dd2dae97", "expectedControlType": "Button", "processors": "", "interactions": "Tap", "initialStateCheck": false},
        {"name": "InteractFourth", "type": "Button", "id": "2b909c43-660e-45ef-813a-0e9f4b9b803c", "expectedControlType": "Button", "processors": "", "interactions": "Tap", "initialStateCheck": false},
        {"name": "InteractFifth", "type": "Button", "id": "b4ce4c33-e66e-4842-b44d-0ce41b264c62", "expectedControlType": "Button", "processors": "", "interactions": "Tap", "initialStateCheck": false},
        {"name": "InteractSixth", "type": "Button", "id": "eeef7ff9-a983-46dd-9aeb-b0848357db00", "expectedControlType": "Button", "processors": "", "interactions": "Tap", "initialStateCheck": false}
      ],
      "bindings": [
        {"name": "", "id": "62897ad6-1cb0-4d7c-b6cb-652bfd0eb198", "path": "<Touchscreen>/delta", "interactions": "", "processors": "", "groups": "Mobile", "action": "PanDelta", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "ee960415-7aad-4c15-88f2-92809185f879", "path": "<Mouse>/scroll/y", "interactions": "", "processors": "", "groups": "Desktop", "action": "CursorZoom", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "e1c9c5d3-9b57-4054-9c2c-0681c4c70e4d", "path": "<Touchscreen>/primaryTouch/position", "interactions": "", "processors": "", "groups": "Mobile", "action": "PinchA", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "bfd21947-21c8-4e15-9702-f41671fe72cc", "path": "<Touchscreen>/touch1/position", "interactions": "", "processors": "", "groups": "Mobile", "action": "PinchB", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "3faaafa4-ca9c-4884-a279-f7e9887ff5bd", "path": "<Mouse>/position", "interactions": "", "processors": "", "groups": "Desktop", "action": "CursorZoomPosition", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "b94548be-7487-4e72-af22-d573f2b58403", "path": "<Touchscreen>/touch1/press", "interactions": "", "processors": "", "groups": "Mobile", "action": "Pinch", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "a593f2a0-cd0b-447f-89c7-36be8334ae31", "path": "<Mouse>/delta", "interactions": "", "processors": "", "groups": "Desktop", "action": "PanDelta", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "a36f4325-678d-436d-a311-4e1772969a63", "path": "<Mouse>/leftButton", "interactions": "", "processors": "", "groups": "Desktop", "action": "Pan", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "975b4a9f-e1e6-4ac7-9a02-4a06bc79a419", "path": "<Touchscreen>/press", "interactions": "", "processors": "", "groups": "Mobile", "action": "Pan", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "1475ab1e-ee3c-4b26-b64d-8060c51ede2f", "path": "<Mouse>/press", "interactions": "", "processors": "", "groups": "", "action": "Interact", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "e7c5d36b-87ff-4baa-9004-eecb2c42d1f9", "path": "<Touchscreen>/touch0/tap", "interactions": "", "processors": "", "groups": "", "action": "Interact", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "0ed8811c-f022-4c7d-8b92-c1cd0fc7189b", "path": "<Touchscreen>/touch1/tap", "interactions": "", "processors": "", "groups": "", "action": "InteractSecond", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "19c675ca-864e-4e63-8865-2c253c2f5f65", "path": "<Touchscreen>/touch2/tap", "interactions": "", "processors": "", "groups": "", "action": "InteractThird", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "caac082d-784a-4e22-9d9d-e43eb1709357", "path": "<Touchscreen>/touch3/tap", "interactions": "", "processors": "", "groups": "", "action": "InteractFourth", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "14bf6f1c-78f1-42c1-9b14-21a078dda2f1", "path": "<Touchscreen>/touch4/tap", "interactions": "", "processors": "", "groups": "", "action": "InteractFifth", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "a53bcfab-a401-42ff-bb3c-4fe494555054", "path": "<Touchscreen>/touch5/tap", "interactions": "", "processors": "", "groups": "", "action": "InteractSixth", "isComposite": false, "isPartOfComposite": false}
      ]
    },
    {
      "name": "Shared", "id": "d5ba6ba5-95b7-4c05-9620-ff5573d4c515",
      "actions": [
        {"name": "SelectPosition", "type": "PassThrough", "id": "3cf5131f-7842-411c-8743-f470ba341680", "expectedControlType": "Vector2", "processors": "", "interactions": "", "initialStateCheck": false},
        {"name": "SelectPositionSecond", "type": "PassThrough", "id": "3806a93b-289f-4f9e-af05-23cf66d41d1d", "expectedControlType": "Vector2", "processors": "", "interactions": "", "initialStateCheck": false},
        {"name": "SelectPositionThird", "type": "PassThrough", "id": "83a63532-500d-4e7d-8bd5-f31a056bbb59", "expectedControlType": "Vector2", "processors": "", "interactions": "", "initialStateCheck": false},
        {"name": "SelectPositionFourth", "type": "PassThrough", "id": "6ffcfc5f-78dd-4dbd-9b78-092ff42ba697", "expectedControlType": "Vector2", "processors": "", "interactions": "", "initialStateCheck": false},
        {"name": "SelectPositionFifth", "type": "PassThrough", "id": "c1e93686-796b-467b-905b-0b4327a15240", "expectedControlType": "Vector2", "processors": "", "interactions": "", "initialStateCheck": false},
        {"name": "SelectPositionSixth", "type": "PassThrough", "id": "51755b45-d431-4fbc-805a-b74cbbf2462d", "expectedControlType": "Vector2", "processors": "", "interactions": "", "initialStateCheck": false},
        {"name": "Select", "type": "Button", "id": "d0a2b67b-9baf-4576-92b5-cdd25e141c19", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false},
        {"name": "SelectSecond", "type": "Button", "id": "4043e636-d672-4dbb-96f4-63b60e2644bc", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false},
        {"name": "SelectThird", "type": "Button", "id": "6416542e-1cfe-4665-96a6-3d506419ce82", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false},
        {"name": "SelectFourth", "type": "Button", "id": "9d6be981-d096-4835-80c2-99ce348dbcf7", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false},
        {"name": "SelectFifth", "type": "Button", "id": "6cafc42c-338d-475b-bebf-4948e39cab30", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false},
        {"name": "SelectSixth", "type": "Button", "id": "c3d76c12-397f-4d26-a3bb-fe5ff78bbef3", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false},
        {"name": "Return", "type": "Button", "id": "08f23cca-080e-4a69-9504-cfaa1214f71a", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false},
        {"name": "Skip", "type": "Button", "id": "1c0edc3e-b7ca-4e69-bc16-9b5e29ac8db2", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false}
      ],
      "bindings": [
        {"name": "", "id": "17b3a8da-ea48-441c-abc2-a95391b46ea5", "path": "<Mouse>/position", "interactions": "", "processors": "", "groups": "Desktop", "action": "SelectPosition", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "095f3eec-2b40-4a4a-b3c0-37e03527300e", "path": "<Touchscreen>/touch0/position", "interactions": "", "processors": "", "groups": "Mobile", "action": "SelectPosition", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "ca049415-7ac1-40fe-a90e-ee39db25b141", "path": "<Touchscreen>/touch0/press", "interactions": "", "processors": "", "groups": "Mobile", "action": "Select", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "baea7a49-c2b0-4755-abd8-962578bb4131", "path": "<Mouse>/leftButton", "interactions": "", "processors": "", "groups": "Desktop", "action": "Select", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "d8e18606-0d8b-4b21-a69d-35fe004c9939", "path": "<Touchscreen>/touch1/press", "interactions": "", "processors": "", "groups": "", "action": "SelectSecond", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "c1d36cff-5b28-49eb-b6dd-1a10168e694c", "path": "<Touchscreen>/touch2/press", "interactions": "", "processors": "", "groups": "", "action": "SelectThird", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "6d90d403-8862-4cef-92d9-6469179d4ced", "path": "<Touchscreen>/touch3/press", "interactions": "", "processors": "", "groups": "", "action": "SelectFourth", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "382c49d4-5c5c-4ce5-ad87-ffb06b480cf7", "path": "<Touchscreen>/touch4/press", "interactions": "", "processors": "", "groups": "", "action": "SelectFifth", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "ce907f23-6fca-4550-8f2b-b5a8416e2d0a", "path": "<Touchscreen>/touch5/press", "interactions": "", "processors": "", "groups": "", "action": "SelectSixth", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "70567783-f476-4199-bb7f-143cc3049356", "path": "<Touchscreen>/touch1/position", "interactions": "", "processors": "", "groups": "", "action": "SelectPositionSecond", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "6e585564-0453-412f-8d70-0693fabb5c9c", "path": "<Touchscreen>/touch2/position", "interactions": "", "processors": "", "groups": "", "action": "SelectPositionThird", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "adad3230-bd32-4085-85da-3509a10c308a", "path": "<Touchscreen>/touch3/position", "interactions": "", "processors": "", "groups": "", "action": "SelectPositionFourth", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "5b0da235-8c74-4e9b-85fa-edd6ed88eccd", "path": "<Touchscreen>/touch4/position", "interactions": "", "processors": "", "groups": "", "action": "SelectPositionFifth", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "8284d49b-7103-44f1-97a3-51ed3cc87d71", "path": "<Touchscreen>/touch5/position", "interactions": "", "processors": "", "groups": "", "action": "SelectPositionSixth", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "e96ce7b2-229c-463d-a093-20adf2ae98bf", "path": "*/{Back}", "interactions": "", "processors": "", "groups": "", "action": "Return", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "d2833629-5e86-43b3-a231-9c4b825b4917", "path": "*/{Back}", "interactions": "", "processors": "", "groups": "", "action": "Skip", "isComposite": false, "isPartOfComposite": false}
      ]
    }
  ],
  "controlSchemes": [
    {"name": "Mobile", "bindingGroup": "Mobile", "devices": [{"devicePath": "<Touchscreen>", "isOptional": false, "isOR": false}]},
    {"name": "Desktop", "bindingGroup": "Desktop", "devices": [{"devicePath": "<Keyboard>", "isOptional": false, "isOR": false}, {"devicePath": "<Mouse>", "isOptional": false, "isOR": false}]}
  ]
})json";

}  // namespace

// Returns a view of the same constant text the constructor parses. The literal has static storage,
// so the view stays valid after the action set is disposed.
std::string_view VoredudeInputActions::Description() {
    return kDescription;
}

// Parsing comes first, in the initialiser, because the lookups in the body search the asset it
// yields. Pan names the OneMinus processor by text, which is why custom processors have to be
// registered before an object is built. Adding an action means touching the JSON, a cached pointer
// here, its reset in Dispose, and a hook in AddCallbacks along with the listener method it calls.
VoredudeInputActions::VoredudeInputActions()
    : asset_(engine::input::InputActionAsset::FromJson(kDescription)) {
    // The map is found first because its actions are searched for inside it, and the result is
    // dereferenced on the next line without a check. The string has to name a map in the JSON.
    m_Idle = asset_->FindActionMap("Idle", true);
    // PanDelta has two bindings, the touchscreen's delta in the Mobile group and the mouse's delta
    // in the Desktop group, so one action serves both schemes.
    m_Idle_PanDelta = m_Idle->FindAction("PanDelta", true);
    // The wheel's vertical axis drives CursorZoom, and the mouse position drives
    // CursorZoomPosition. Both have a Desktop binding only; touch input for zooming comes through
    // the three pinch actions below.
    m_Idle_CursorZoom = m_Idle->FindAction("CursorZoom", true);
    m_Idle_CursorZoomPosition = m_Idle->FindAction("CursorZoomPosition", true);
    // PinchA follows the position of the primary touch and PinchB that of touch1, while Pinch is
    // the press of touch1, the second finger. No binding computes the distance between the
    // fingers, so a listener has to work it out from the two positions.
    m_Idle_PinchA = m_Idle->FindAction("PinchA", true);
    m_Idle_PinchB = m_Idle->FindAction("PinchB", true);
    m_Idle_Pinch = m_Idle->FindAction("Pinch", true);
    // OneMinus on this action inverts the button: a held press of 1 reads 1 - 1 = 0, and a
    // released one reads 1 - 0 = 1. Code that listens to Pan has to expect a value that rises on
    // release.
    m_Idle_Pan = m_Idle->FindAction("Pan", true);
    // The six Interact actions carry the Tap interaction and follow touch0 to touch5 in this
    // order; the first also takes the mouse press. One action per finger keeps simultaneous taps
    // apart.
    m_Idle_Interact = m_Idle->FindAction("Interact", true);
    m_Idle_InteractSecond = m_Idle->FindAction("InteractSecond", true);
    m_Idle_InteractThird = m_Idle->FindAction("InteractThird", true);
    m_Idle_InteractFourth = m_Idle->FindAction("InteractFourth", true);
    m_Idle_InteractFifth = m_Idle->FindAction("InteractFifth", true);
    m_Idle_InteractSixth = m_Idle->FindAction("InteractSixth", true);
    // From here on the lookups search the Shared map, so its action names are resolved apart from
    // those of Idle. Both maps belong to the same asset and are released together.
    m_Shared = asset_->FindActionMap("Shared", true);
    // Position and press actions form pairs by finger: SelectPosition with Select for touch0 or
    // the mouse, SelectPositionSecond with SelectSecond for touch1, and so on up to touch5.
    // SelectionInput pairs its two lists by index, so lists built from these must keep the same
    // finger order, or a press would report another finger's position.
    m_Shared_SelectPosition = m_Shared->FindAction("SelectPosition", true);
    m_Shared_SelectPositionSecond = m_Shared->FindAction("SelectPositionSecond", true);
    m_Shared_SelectPositionThird = m_Shared->FindAction("SelectPositionThird", true);
    m_Shared_SelectPositionFourth = m_Shared->FindAction("SelectPositionFourth", true);
    m_Shared_SelectPositionFifth = m_Shared->FindAction("SelectPositionFifth", true);
    m_Shared_SelectPositionSixth = m_Shared->FindAction("SelectPositionSixth", true);
    // These are bound to the press control of each touch, where the Interact actions use its tap
    // control, so one finger can drive a Select and an Interact action together.
    m_Shared_Select = m_Shared->FindAction("Select", true);
    m_Shared_SelectSecond = m_Shared->FindAction("SelectSecond", true);
    m_Shared_SelectThird = m_Shared->FindAction("SelectThird", true);
    m_Shared_SelectFourth = m_Shared->FindAction("SelectFourth", true);
    m_Shared_SelectFifth = m_Shared->FindAction("SelectFifth", true);
    m_Shared_SelectSixth = m_Shared->FindAction("SelectSixth", true);
    m_Shared_Return = m_Shared->FindAction("Return", true);
    m_Shared_Skip = m_Shared->FindAction("Skip", true);
}

// Dispose may already have been called explicitly; running it again here only walks empty lists
// and resets null pointers.
VoredudeInputActions::~VoredudeInputActions() {
    Dispose();
}

// The order matters: connections are cut while the actions they are attached to still exist, then
// the records go, then the asset, and last the pointers into it. Nothing here rebuilds the asset,
// so the object cannot be put back into use. Listeners are not owned and are not told.
void VoredudeInputActions::Dispose() {
    // Each record holds three connections per action, so an Idle listener has 13 * 3 = 39 to cut
    // and a Shared listener 14 * 3 = 42.
    for (auto& r : m_IdleActionsCallbackInterfaces) {
        for (auto& c : r.connections) c.Disconnect();
    }
    for (auto& r : m_SharedActionsCallbackInterfaces) {
        for (auto& c : r.connections) c.Disconnect();
    }
    // With the lists empty, a RemoveCallbacks that comes after Dispose finds no record and returns
    // early.
    m_IdleActionsCallbackInterfaces.clear();
    m_SharedActionsCallbackInterfaces.clear();
    asset_.reset();
    // The pointers refer to objects of the asset just released, so they are set to null to keep
    // them from dangling. An action added to the constructor needs its reset here too.
    m_Idle = m_Shared = nullptr;
    m_Idle_PanDelta = nullptr;
    m_Idle_CursorZoom = nullptr;
    m_Idle_CursorZoomPosition = nullptr;
    m_Idle_PinchA = nullptr;
    m_Idle_PinchB = nullptr;
    m_Idle_Pinch = nullptr;
    m_Idle_Pan = nullptr;
    m_Idle_Interact = nullptr;
    m_Idle_InteractSecond = nullptr;
    m_Idle_InteractThird = nullptr;
    m_Idle_InteractFourth = nullptr;
    m_Idle_InteractFifth = nullptr;
    m_Idle_InteractSixth = nullptr;
    m_Shared_SelectPosition = nullptr;
    m_Shared_SelectPositionSecond = nullptr;
    m_Shared_SelectPositionThird = nullptr;
    m_Shared_SelectPositionFourth = nullptr;
    m_Shared_SelectPositionFifth = nullptr;
    m_Shared_SelectPositionSixth = nullptr;
    m_Shared_Select = nullptr;
    m_Shared_SelectSecond = nullptr;
    m_Shared_SelectThird = nullptr;
    m_Shared_SelectFourth = nullptr;
    m_Shared_SelectFifth = nullptr;
    m_Shared_SelectSixth = nullptr;
    m_Shared_Return = nullptr;
    m_Shared_Skip = nullptr;
}

// Throws a std::logic_error, the kind meant for mistakes in the calling code, since using the set
// after Dispose is one.
void VoredudeInputActions::ThrowDisposed() {
    throw std::logic_error("the input actions were disposed");
}

// The index is looked up by name while it is still -1 and then kept, so later calls go straight to
// the entry. The returned reference belongs to the asset's list of schemes and must not be held
// past Dispose.
const engine::input::InputControlScheme& VoredudeInputActions::MobileScheme() {
    if (m_MobileSchemeIndex == -1) m_MobileSchemeIndex = asset().FindControlSchemeIndex("Mobile");
    // at() checks the range. If the lookup gave -1, the index turns into a huge unsigned number
    // and the call throws; the cached value is then still -1, so the next call searches again.
    return asset().ControlSchemes().at(m_MobileSchemeIndex);
}

// Works as MobileScheme does, with a cached index of its own. The JSON lists Mobile before
// Desktop, but neither method relies on that order, as each searches by name.
const engine::input::InputControlScheme& VoredudeInputActions::DesktopScheme() {
    if (m_DesktopSchemeIndex == -1) m_DesktopSchemeIndex = asset().FindControlSchemeIndex("Desktop");
    return asset().ControlSchemes().at(m_DesktopSchemeIndex);
}

// Registers a listener for the 13 Idle actions beside those already registered. The list lives in
// the wrapper, not in this view, so views of the same wrapper share it. The listener is not owned:
// the connections hold its bare pointer, so it must be removed before it is destroyed. The wrapper
// must not be disposed yet, because the hooks dereference action pointers that Dispose sets to
// null.
void VoredudeInputActions::IdleActions::AddCallbacks(IIdleActions* instance) {
    auto& list = wrapper_->m_IdleActionsCallbackInterfaces;
    // A null listener is ignored, and so is one already in the list, compared by address. Without
    // the second test, a listener added twice would hear each event twice, and one RemoveCallbacks
    // would take away just one of its two records.
    if (!instance || std::any_of(list.begin(), list.end(), [&](auto& r) { return r.instance == instance; }))
        return;
    // The record is filled locally and joins the list only after the last hook, so a listener
    // found in the list has its full set of connections.
    Registered<IIdleActions> entry{instance, {}};
    // Capturing by reference is enough here: hook writes into entry and is used only while this
    // function runs.
    auto hook = [&](engine::input::InputAction* action,
                    void (IIdleActions::*method)(const CallbackContext&)) {
        // This lambda is kept by the signals after the function returns, so it copies the listener
        // pointer and the method pointer. References to the locals would dangle by the time an
        // event arrives.
        auto call = [instance, method](const CallbackContext& context) { (instance->*method)(context); };
        // One method hears all three phases of an action, so a listener that wants only one of
        // them has to tell them apart by the context.
        entry.connections.push_back(action->Started.Connect(call));
        entry.connections.push_back(action->Performed.Connect(call));
        entry.connections.push_back(action->Canceled.Connect(call));
    };
    // The methods share one signature, so the compiler cannot notice an action paired with the
    // wrong method; it would simply deliver the wrong events.
    hook(wrapper_->m_Idle_PanDelta, &IIdleActions::OnPanDelta);
    hook(wrapper_->m_Idle_CursorZoom, &IIdleActions::OnCursorZoom);
    hook(wrapper_->m_Idle_CursorZoomPosition, &IIdleActions::OnCursorZoomPosition);
    hook(wrapper_->m_Idle_PinchA, &IIdleActions::OnPinchA);
    hook(wrapper_->m_Idle_PinchB, &IIdleActions::OnPinchB);
    hook(wrapper_->m_Idle_Pinch, &IIdleActions::OnPinch);
    hook(wrapper_->m_Idle_Pan, &IIdleActions::OnPan);
    hook(wrapper_->m_Idle_Interact, &IIdleActions::OnInteract);
    hook(wrapper_->m_Idle_InteractSecond, &IIdleActions::OnInteractSecond);
    hook(wrapper_->m_Idle_InteractThird, &IIdleActions::OnInteractThird);
    hook(wrapper_->m_Idle_InteractFourth, &IIdleActions::OnInteractFourth);
    hook(wrapper_->m_Idle_InteractFifth, &IIdleActions::OnInteractFifth);
    hook(wrapper_->m_Idle_InteractSixth, &IIdleActions::OnInteractSixth);
    // Moving hands the 39 connections over to the list; entry must not be used after this.
    list.push_back(std::move(entry));
}

// Undoes one AddCallbacks and leaves other listeners connected. A pointer that was never added
// changes nothing, and neither does null, which AddCallbacks does not store.
void VoredudeInputActions::IdleActions::RemoveCallbacks(IIdleActions* instance) {
    auto& list = wrapper_->m_IdleActionsCallbackInterfaces;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& r) { return r.instance == instance; });
    if (it == list.end()) return;
    // Disconnecting comes before the erase because this record is where the connections are kept;
    // once it is gone, they could no longer be cut from here.
    for (auto& c : it->connections) c.Disconnect();
    list.erase(it);
}

// Makes the given listener the only one on the Idle map. With two listeners registered, passing a
// third leaves just the third, and passing null leaves none, since AddCallbacks ignores null.
// Shared listeners are not affected.
void VoredudeInputActions::IdleActions::SetCallbacks(IIdleActions* instance) {
    auto& list = wrapper_->m_IdleActionsCallbackInterfaces;
    for (auto& r : list) {
        for (auto& c : r.connections) c.Disconnect();
    }
    // The list has to be empty before AddCallbacks runs. Otherwise its duplicate test would find a
    // listener that was registered before and has just been disconnected, and would return without
    // hooking it again.
    list.clear();
    AddCallbacks(instance);
}

// The Shared counterpart of IdleActions::AddCallbacks, with a list of its own. An object that
// implements both listener interfaces has to be added to each map, and taking it off one leaves it
// on the other. Here too the listener must stay alive until it is removed, and the wrapper must
// not be disposed yet.
void VoredudeInputActions::SharedActions::AddCallbacks(ISharedActions* instance) {
    auto& list = wrapper_->m_SharedActionsCallbackInterfaces;
    // The test looks at the Shared list alone, so a listener already registered for Idle is still
    // accepted here.
    if (!instance || std::any_of(list.begin(), list.end(), [&](auto& r) { return r.instance == instance; }))
        return;
    Registered<ISharedActions> entry{instance, {}};
    auto hook = [&](engine::input::InputAction* action,
                    void (ISharedActions::*method)(const CallbackContext&)) {
        // Copies both pointers for the same reason as in the Idle version: the signals call this
        // long after the locals are gone.
        auto call = [instance, method](const CallbackContext& context) { (instance->*method)(context); };
        entry.connections.push_back(action->Started.Connect(call));
        entry.connections.push_back(action->Performed.Connect(call));
        entry.connections.push_back(action->Canceled.Connect(call));
    };
    // The 14 actions with three phases each give 42 connections. The parameter type keeps Idle
    // methods out, but two Shared methods swapped by mistake would still compile.
    hook(wrapper_->m_Shared_SelectPosition, &ISharedActions::OnSelectPosition);
    hook(wrapper_->m_Shared_SelectPositionSecond, &ISharedActions::OnSelectPositionSecond);
    hook(wrapper_->m_Shared_SelectPositionThird, &ISharedActions::OnSelectPositionThird);
    hook(wrapper_->m_Shared_SelectPositionFourth, &ISharedActions::OnSelectPositionFourth);
    hook(wrapper_->m_Shared_SelectPositionFifth, &ISharedActions::OnSelectPositionFifth);
    hook(wrapper_->m_Shared_SelectPositionSixth, &ISharedActions::OnSelectPositionSixth);
    hook(wrapper_->m_Shared_Select, &ISharedActions::OnSelect);
    hook(wrapper_->m_Shared_SelectSecond, &ISharedActions::OnSelectSecond);
    hook(wrapper_->m_Shared_SelectThird, &ISharedActions::OnSelectThird);
    hook(wrapper_->m_Shared_SelectFourth, &ISharedActions::OnSelectFourth);
    hook(wrapper_->m_Shared_SelectFifth, &ISharedActions::OnSelectFifth);
    hook(wrapper_->m_Shared_SelectSixth, &ISharedActions::OnSelectSixth);
    // As both actions share the Back binding, a listener can get one press through OnReturn as
    // well as OnSkip.
    hook(wrapper_->m_Shared_Return, &ISharedActions::OnReturn);
    hook(wrapper_->m_Shared_Skip, &ISharedActions::OnSkip);
    list.push_back(std::move(entry));
}

// Cuts and forgets one Shared listener, found by address; one that is not in the list is passed
// over. Call it before the listener is destroyed, since the connected calls use its bare pointer.
void VoredudeInputActions::SharedActions::RemoveCallbacks(ISharedActions* instance) {
    auto& list = wrapper_->m_SharedActionsCallbackInterfaces;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& r) { return r.instance == instance; });
    if (it == list.end()) return;
    for (auto& c : it->connections) c.Disconnect();
    // The erase invalidates the iterator, so it comes last, after the connections have been
    // walked.
    list.erase(it);
}

// Replaces the Shared listeners with the given one, or with none when it is null; the Idle list
// stays as it is.
void VoredudeInputActions::SharedActions::SetCallbacks(ISharedActions* instance) {
    auto& list = wrapper_->m_SharedActionsCallbackInterfaces;
    for (auto& r : list) {
        for (auto& c : r.connections) c.Disconnect();
    }
    // Clearing first also allows the current listener to be set again: its old record is gone, so
    // AddCallbacks hooks it afresh with 42 new connections.
    list.clear();
    AddCallbacks(instance);
}

}  // namespace Voredude::Input
