#pragma once

#include <string_view>

#include "game/core/ids/ScriptableId.h"
#include "game/persistence/PersistenceType.h"

namespace Tarnvale::Persistence {

/// The key of a saved object: a GUID (which object) and a save type (which file of a storage).
/// Ids compare by GUID alone; storages pick the list to search by the type. Typed ids (world
/// objects, creatures, consumables, ...) derive from it and set their type in OnSetGuid.
class PersistenceId : public Core::ScriptableId {
public:
    PersistenceId() = default;

    /// A run-time id: `text` parsed as a GUID (the all-zero GUID when it is none), then `type`.
    static PersistenceId CreateWithGuidString(std::string_view text, Persistence::PersistenceType type);
    /// A run-time id with `guid` and `type`.
    static PersistenceId CreateWithGuid(const Core::Guid& guid, Persistence::PersistenceType type);

    Persistence::PersistenceType PersistenceType() const { return _persistenceType; }
    void SetPersistenceType(Persistence::PersistenceType type) { _persistenceType = type; }

    /// Calls OnSetGuid again, resetting the type to the one the id's class sets (an authoring aid).
    void RefreshPersistenceType() { OnSetGuid(); }

protected:
    /// The base id is of type Default; typed ids override this with their own type.
    void OnSetGuid() override { _persistenceType = Persistence::PersistenceType::Default; }

private:
    Persistence::PersistenceType _persistenceType = Persistence::PersistenceType::Default;
};

} // namespace Tarnvale::Persistence
