#pragma once

namespace Tarnvale::Consumables {

/// The kind of a consumable. The ledger keeps Hard apart (shared storage, enciphered); the
/// others live in the level storage. Saved and authored as the int value.
enum class ConsumableType : int {
    Regular = 0,
    Hard = 1,
    Soft = 2,
    Hidden = 3,
    Card = 4,
    Finds = 5,
};

} // namespace Tarnvale::Consumables
