/*
 * Builds run-time ids from a GUID or its text, the text form delegating to the other.
 */
#include "game/persistence/PersistenceId.h"

namespace Tarnvale::Persistence {

PersistenceId PersistenceId::CreateWithGuidString(std::string_view text, Persistence::PersistenceType type) {
    const auto parsed = Core::Guid::TryParse(text);
    return CreateWithGuid(parsed ? *parsed : Core::Guid(), type);
}

PersistenceId PersistenceId::CreateWithGuid(const Core::Guid& guid, Persistence::PersistenceType type) {
    PersistenceId id;
    id.SetGuid(guid);
    // Must follow SetGuid, whose OnSetGuid hook resets the type.
    id.SetPersistenceType(type);
    return id;
}

} // namespace Tarnvale::Persistence
