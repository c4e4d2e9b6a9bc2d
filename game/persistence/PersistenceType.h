#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Tarnvale::Persistence {

/// The save type of an object: which file of a storage it lives in. The member names are part of
/// the file names, and storages walk the types in this order.
enum class PersistenceType : std::int32_t {
    Default = 0,
    WorldObject = 1,
    Creature = 2,
    Consumable = 3,
    Quest = 4,
    Expedition = 5,
    Equipment = 6,
    Health = 7,
    Test = 8,
    SharedTest = 9,
};

/// Every save type, in enumeration order.
inline constexpr std::array<PersistenceType, 10> kAllPersistenceTypes = {
    PersistenceType::Default,   PersistenceType::WorldObject, PersistenceType::Creature, PersistenceType::Consumable,
    PersistenceType::Quest,     PersistenceType::Expedition,  PersistenceType::Equipment, PersistenceType::Health,
    PersistenceType::Test,      PersistenceType::SharedTest,
};

/// The member name of a type ("WorldObject"); the number as text for a value outside the enumeration.
std::string PersistenceTypeName(PersistenceType type);

} // namespace Tarnvale::Persistence
