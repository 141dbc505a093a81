/*
 * Keeps a list of pending events and runs one current event at a time. A bus command adds an
 * event; ExecuteNextEvent sorts the list, moves the front entry into the current slot and calls
 * Execute; the event's finish signal then leads to HandleFinished, which frees the slot for the
 * next run. Forced events take a separate path beside the current one.
 */
#include "idle/IdleEventHandler.h"

#include <algorithm>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "core/TypeName.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "idle/events/IdleEventCommands.h"
#include "idle/events/IdleEvents.h"

namespace Voredude::Idle {

using ServiceLocator::GameServices;

namespace {

// The name and the body live in the coroutine's frame and so survive its waits, while self is a
// bare pointer that relies on the event's owner keeping it. A body that runs to its end must raise
// the finish itself.
engine::Task<> Guard(IdleEventBase* self, std::string name, engine::Task<> body,
                     std::function<void(IdleEventBase*)> finish) {
    try {
        co_await body;
    } catch (const engine::OperationCanceledException&) {
        // Caught ahead of the general handler, so a cancelled wait is neither logged nor finished
        // as a failure.
        co_return;
    } catch (const std::exception& e) {
        engine::Log::Exception("[IdleEventHandler] The idle event " + name + " failed: " + e.what() +
                               "; it is finished so the queue goes on");
        finish(self);
    }
}

void Dispatch(auto dispatch) {
    if (auto* bus = GameServices::GetService<IEventManager>()) dispatch(*bus);
}

}  // namespace

void IdleEventBase::RunGuarded(engine::Task<> body) {
    // Forget lets Execute return while the body still waits. A later failure could no longer reach
    // the catch around Execute, which is why Guard has its own.
    Guard(this, TypeName(typeid(*this)), std::move(body), [](IdleEventBase* self) {
        self->RaiseFinished();
    }).Forget();
}

const IdleEventSorter IdleEventHandler::EventSorter{};

// Null entries are settled before a priority is read. Priorities 1 and 3 give -1, equal ones give
// 0.
int IdleEventSorter::Compare(const IIdleEvent* a, const IIdleEvent* b) const {
    if (a == b) return 0;
    if (!a) return -1;
    if (!b) return 1;
    return a->Priority() < b->Priority() ? -1 : a->Priority() > b->Priority() ? 1 : 0;
}

IdleEventHandler::IdleEventHandler() {
    auto* bus = GameServices::GetService<IEventManager>();
    if (!bus) return;
    _listening = true;
    bus->AddEventListener<Events::IdleEventTriggered>(this, &IdleEventHandler::HandleTriggered);
    bus->AddEventListener<Events::IdleEventClear>(this, &IdleEventHandler::HandleClear);
    bus->AddEventListener<Events::ForceIdleEventCalled>(this, &IdleEventHandler::HandleForce);
}

IdleEventHandler::~IdleEventHandler() {
    Dispose();
}

// Runs again from the destructor after an explicit call; the flag keeps the listeners from being
// removed twice.
void IdleEventHandler::Dispose() {
    _idleEvents.clear();
    _finishConnection.Disconnect();
    if (!_listening) return;
    _listening = false;
    if (auto* bus = GameServices::GetService<IEventManager>()) {
        bus->RemoveEventListener<Events::IdleEventTriggered>(this, &IdleEventHandler::HandleTriggered);
        bus->RemoveEventListener<Events::IdleEventClear>(this, &IdleEventHandler::HandleClear);
        bus->RemoveEventListener<Events::ForceIdleEventCalled>(this, &IdleEventHandler::HandleForce);
    }
}

void IdleEventHandler::HandleTriggered(Events::IdleEventTriggered* e) {
    if (!e || !e->Event) return;
    // Compares objects, not classes: two events of one class both queue. The running event has
    // left the list, so it can be queued again.
    if (std::find(_idleEvents.begin(), _idleEvents.end(), e->Event) != _idleEvents.end()) return;
    _idleEvents.push_back(e->Event);
}

void IdleEventHandler::HandleClear(Events::IdleEventClear* e) {
    if (!e) return;
    // Matches the exact class, so a derived event stays. The running event is not in the list and
    // is not touched.
    std::erase_if(_idleEvents, [&](const auto& pending) {
        return pending && std::type_index(typeid(*pending)) == e->EventClass;
    });
}

void IdleEventHandler::HandleForce(Events::ForceIdleEventCalled* e) {
    if (!e) return;
    auto it = std::find_if(_idleEvents.begin(), _idleEvents.end(), [&](const auto& pending) {
        return pending && std::type_index(typeid(*pending)) == e->TargetEventType;
    });
    if (it == _idleEvents.end()) {
        engine::Log::Error("The IdleEvent you tried to force call is not in the Queue");
        return;
    }
    std::shared_ptr<IIdleEvent> forced = *it;
    _idleEvents.erase(it);
    // Not the current event: its finish is not the queue's business, but it stays owned until
    // it finishes.
    _forced.push_back(forced);
    // The connection exists only after the handler was created, so both share this slot and the
    // handler can disconnect itself.
    auto connection = std::make_shared<engine::Connection>();
    *connection = forced->OnFinished().Connect([this, connection](IIdleEvent* finished) {
        connection->Disconnect();
        for (auto it = _forced.begin(); it != _forced.end(); ++it) {
            if (it->get() != finished) continue;
            // Moved rather than destroyed, because the event is still inside its own finish
            // signal.
            _finished.push_back(std::move(*it));
            _forced.erase(it);
            break;
        }
    });
    try {
        forced->Execute();
    } catch (const std::exception& ex) {
        engine::Log::Exception("[IdleEventHandler] The forced idle event " + TypeName(typeid(*forced)) +
                               " failed: " + ex.what());
        connection->Disconnect();
        std::erase_if(_forced, [&](const auto& kept) { return kept == forced; });
    }
}

bool IdleEventHandler::ShouldNextIdleEventBypassOpenedScreens() const {
    return !_idleEvents.empty() && _idleEvents.front() && _idleEvents.front()->BypassOpenedScreens();
}

void IdleEventHandler::ExecuteNextEvent() {
    _finished.clear();
    if (_idleEvents.empty() || _currentIdleEvent) return;
    // std::sort is not stable, so events of equal priority have no guaranteed order.
    std::sort(_idleEvents.begin(), _idleEvents.end(), EventSorter);
    _currentIdleEvent = _idleEvents.front();
    _idleEvents.erase(_idleEvents.begin());
    if (!_currentIdleEvent) return;
    // An event may finish inside Execute, which empties the member; this copy keeps it alive until
    // the call returns.
    std::shared_ptr<IIdleEvent> current = _currentIdleEvent;
    if (current->BlockLevelStart())
        Dispatch([](IEventManager& bus) { bus.DispatchEvent<BlockLevelStartEvent>(); });
    else
        Dispatch([](IEventManager& bus) { bus.DispatchEvent<UnblockLevelStartEvent>(); });
    _finishConnection.Disconnect();
    // Connected before Execute, so a finish raised during the call is heard.
    _finishConnection =
        current->OnFinished().Connect([this](IIdleEvent* finished) { HandleFinished(finished); });
    OnEventStarted.Emit(current.get());
    try {
        current->Execute();
    } catch (const std::exception& e) {
        engine::Log::Exception("[IdleEventHandler] The idle event " + TypeName(typeid(*current)) +
                               " failed: " + e.what() + "; it is finished so the queue goes on");
        // Does nothing if the event had already finished before it threw, since the slot is empty
        // by then.
        HandleFinished(current.get());
    }
}

void IdleEventHandler::HandleFinished(IIdleEvent* idleEvent) {
    if (!_currentIdleEvent || idleEvent != _currentIdleEvent.get()) return;
    // The slot is emptied before listeners are told, so they already see that no event is running.
    std::shared_ptr<IIdleEvent> finished = std::move(_currentIdleEvent);
    _finishConnection.Disconnect();
    // With more events waiting, the next run sends its own block or unblock.
    if (_idleEvents.empty())
        Dispatch([](IEventManager& bus) { bus.DispatchEvent<UnblockLevelStartEvent>(); });
    OnEventFinished.Emit(finished.get());
    _finished.push_back(std::move(finished));
}

}  // namespace Voredude::Idle
