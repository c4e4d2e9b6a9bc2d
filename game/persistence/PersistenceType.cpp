/*
 * Gives the text a save type contributes to file names, so changing a string here would point a
 * storage at a different file.
 */
#include "game/persistence/PersistenceType.h"

namespace Tarnvale::Persistence {

std::string PersistenceTypeName(PersistenceType type) {
    switch (type) {
    case PersistenceType::Default: return "Default";
    case PersistenceType::WorldObject: return "WorldObject";
    case PersistenceType::Creature: return "Creature";
    case PersistenceType::Consumable: return "Consumable";
    case PersistenceType::Quest: return "Quest";
    case PersistenceType::Expedition: return "Expedition";
    case PersistenceType::Equipment: return "Equipment";
    case PersistenceType::Health: return "Health";
    case PersistenceType::Test: return "Test";
    case PersistenceType::SharedTest: return "SharedTest";
    }
    // Reached only by a value cast from a number without a member: 42 gives "42".
    return std::to_string(static_cast<std::int32_t>(type));
}

} // namespace Tarnvale::Persistence
