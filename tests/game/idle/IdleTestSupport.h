/*
 * Gives a test one object that owns a save on disk and the services that the code under test looks
 * up. Construction adds the wallet serializer, registers the event bus and opens the save service;
 * destruction undoes this in reverse. The accessors fetch their module from the current service on
 * each call. A test therefore changes a module, drains frames so the write reaches the file, and
 * may restart to read it back. The registrations are process-wide, so keep one harness alive at a
 * time.
 */
#pragma once
// The map's pieces over a real save: a fresh data folder with "SaveData.db", the save service
// with the idle, pet-shop and wallet modules, the event bus, and a fake UTC clock.
#include <memory>

#include "core/GameServices.h"
#include "core/KVEventManager.h"
#include "economy/currencies/CurrencySaveData.h"
#include "game/persistence/save/SaveTestSupport.h"
#include "idle/save/IdleSaveData.h"
#include "idle/save/UserSaveData.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveConflictResolver.h"
#include "persistence/save/SaveData.h"
#include "persistence/save/SaveDataModuleSerializers.h"
#include "persistence/save/SaveService.h"
#include "services/storage/StorageService.h"

namespace idle_test {

class IdleHarness {
public:
    IdleHarness()
        : registration_(Voredude::SaveService::SaveDataModuleSerializers::Add<
                        Voredude::Currencies::CurrencySaveDataSerializer>()) {
        ServiceLocator::GameServices::RegisterService<Voredude::IEventManager>(&bus_);
        Open();
    }
    ~IdleHarness() {
        Close();
        ServiceLocator::GameServices::DeregisterService<Voredude::IEventManager>();
        Voredude::SaveService::SaveDataModuleSerializers::Remove(registration_);
    }

    // The save as the next start would load it.
    void Restart() {
        // Every module's writes, one request a frame, are done before the game goes.
        harness_.Drain(240);
        // The old service goes before Reopen because it was built on the harness's provider.
        // Module references taken before a restart belong to that service and must be fetched
        // again.
        Close();
        harness_.Reopen();
        Open();
    }

    engine::Engine& Engine() { return harness_.Engine(); }
    engine::FakeClock& Clock() { return harness_.Clock(); }
    save_test::SaveHarness& Save() { return harness_; }
    Voredude::KVEventManager& Bus() { return bus_; }
    ZizivodiVuruv::Database::IDatabase& Database() { return harness_.Provider().GetDatabase(false); }
    Voredude::Idle::Save::IdleSaveData& Idle() {
        return *service_->SaveData()->GetData<Voredude::Idle::Save::IdleSaveData>();
    }
    Voredude::SaveService::UserSaveData& User() {
        return *service_->SaveData()->GetData<Voredude::SaveService::UserSaveData>();
    }
    Voredude::SaveService::PetShopSaveData& Shops() {
        return *service_->SaveData()->GetData<Voredude::SaveService::PetShopSaveData>();
    }
    Voredude::Currencies::CurrencySaveData& Wallet() {
        return *service_->SaveData()->GetData<Voredude::Currencies::CurrencySaveData>();
    }
    void Drain(int frames = 30) { harness_.Drain(frames); }

private:
    void Open() {
        service_ = std::make_unique<Voredude::SaveService::SaveService>(
            harness_.Provider(), std::make_unique<Voredude::SaveService::SaveConflictResolver>(), storage_);
        auto setup = service_->SetupAsync();
        // Setup is finished before the service is registered, so a lookup does not find one that
        // is still loading.
        harness_.Await(setup);
        ServiceLocator::GameServices::RegisterService<Voredude::SaveService::ISaveService>(service_.get());
    }
    void Close() {
        // Deregistered first, so the locator is not left pointing at a destroyed service.
        ServiceLocator::GameServices::DeregisterService<Voredude::SaveService::ISaveService>();
        service_.reset();
    }

    // Declared first, so the serializer is added before the members below are built.
    int registration_;
    save_test::SaveHarness harness_;
    Voredude::KVEventManager bus_;
    Voredude::Storage::StorageService storage_;
    std::unique_ptr<Voredude::SaveService::SaveService> service_;
};

}  // namespace idle_test
