#pragma once

#include <memory>

#include "game/persistence/IPersistenceService.h"
#include "game/persistence/IPersistenceStorageService.h"

namespace Tarnvale::Persistence {

/// A persistence service over one storage.
class PersistenceService : public IPersistenceService {
public:
    explicit PersistenceService(std::shared_ptr<IPersistenceStorageService> storage);

    void Init() override { _storage->Init(); }
    void Clear() override { _storage->Clear(); }
    bool TryGet(const PersistenceId& id, std::shared_ptr<PersistentObject>& object) override;
    std::shared_ptr<PersistentObject> Create(const PersistenceId& id) override;
    void Remove(const PersistenceId& id) override;
    Engine::Task<> SaveAsync() override;
    void SaveOldFileJson() override { _storage->SaveOldFile(); }
    void SetPause(bool isPause) override { _storage->SetPause(isPause); }

    /// A synchronous save (SaveAll of the storage): for app pause and the moments before adverts.
    void Save() { _storage->SaveAll(); }

    IPersistenceStorageService& Storage() const { return *_storage; }

private:
    std::shared_ptr<IPersistenceStorageService> _storage;
};

} // namespace Tarnvale::Persistence
