#pragma once

#include <memory>

#include "game/persistence/PersistenceId.h"

namespace Tarnvale::Consumables {

/// The id of one consumable, and of the persistent object that holds its amount: its save type
/// is always Consumable, so every amount lands in the Consumable file of its storage.
class ConsumablePersistenceId : public Persistence::PersistenceId {
public:
    ConsumablePersistenceId() = default;

    /// A run-time id holding `guid` (save type Consumable).
    static std::shared_ptr<ConsumablePersistenceId> CreateWithGuid(const Core::Guid& guid);

protected:
    void OnSetGuid() override { SetPersistenceType(Persistence::PersistenceType::Consumable); }
};

} // namespace Tarnvale::Consumables
