#pragma once

#include "game/consumables/TransactionSource.h"

namespace Tarnvale::Project::Cheats {

/// The source of a cheat's change: none (empty name and type), so analytics sees no transaction.
inline const Consumables::TransactionSource& NoTransactionSource() {
    static const Consumables::TransactionSource none("", "");
    return none;
}

} // namespace Tarnvale::Project::Cheats
