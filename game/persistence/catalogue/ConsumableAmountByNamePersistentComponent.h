#pragma once

#include <map>
#include <string>

#include "engine/reflect/FieldListFwd.h"
#include "game/persistence/IShouldSerialize.h"
#include "game/persistence/PersistentComponent.h"

namespace Tarnvale::Persistence {

/// Amounts by consumable name (those collected during the current expedition). Changed in place,
/// so changes reach the disk with the next write of its file; written only while it holds an entry.
class ConsumableAmountByNamePersistentComponent : public PersistentComponent, public IShouldSerialize {
public:
    std::map<std::string, int> Amount;

    bool ShouldSerialize() const override { return !Amount.empty(); }
    static const Engine::FieldList<ConsumableAmountByNamePersistentComponent>& Fields();
};

} // namespace Tarnvale::Persistence
