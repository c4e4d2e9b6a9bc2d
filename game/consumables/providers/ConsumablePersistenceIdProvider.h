#pragma once

#include <memory>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "game/consumables/ConsumablePersistenceId.h"

namespace Tarnvale::Consumables {

/// Holds one consumable id for an authored scene (authored as the id asset's GUID).
class ConsumablePersistenceIdProvider : public Engine::Component {
public:
    ConsumablePersistenceIdProvider() = default;
    ConsumablePersistenceIdProvider(const ConsumablePersistenceIdProvider&) = default;

    /// The held id, or null when none is set.
    const std::shared_ptr<ConsumablePersistenceId>& Id() const { return _id; }

    static const Engine::FieldList<ConsumablePersistenceIdProvider>& Fields();

private:
    std::shared_ptr<ConsumablePersistenceId> _id;
};

} // namespace Tarnvale::Consumables
