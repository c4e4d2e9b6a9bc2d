#pragma once

#include "game/consumables/ConsumablePersistenceId.h"
#include "game/consumables/TransactionSource.h"

namespace Tarnvale::Consumables {

/// One change of the ledger: which consumable, the signed change applied (not the new balance:
/// withdrawing 5 carries -5), and the source the caller passed.
struct ConsumablesChangeAmount {
    ConsumablePersistenceId Id;
    int Amount = 0;
    TransactionSource Source;
};

} // namespace Tarnvale::Consumables
