#pragma once

#include <memory>
#include <string>
#include <utility>

#include "game/core/ids/Guid.h"
#include "game/persistence/PersistenceId.h"

namespace Tarnvale::World {

/// The persistent identity of a world object: a save id of type WorldObject. Typed ids (creatures,
/// equipment, quests) derive from it and set their own save type in OnSetGuid.
class WorldObjectId : public Persistence::PersistenceId {
public:
    WorldObjectId() = default;

    /// A new run-time id holding `guid` (its save type is WorldObject).
    static std::shared_ptr<WorldObjectId> CreateWorldObjectWithGuid(const Core::Guid& guid);

    /// Equal GUIDs, whatever the id classes (a creature id equals a plain id of the same GUID).
    bool Equals(const WorldObjectId& other) const { return ScriptableId::Equals(other); }
    /// Like Equals, but ids of different runtime classes are never equal; false for null.
    bool EqualsObject(const Core::ScriptableId* other) const { return ScriptableId::EqualsObject(other); }

    /// The name of the id asset it was authored as (analytics report it); empty for run-time ids.
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

protected:
    void OnSetGuid() override { SetPersistenceType(Persistence::PersistenceType::WorldObject); }

private:
    std::string _name;
};

/// Two optional ids are the same world object: both set and of equal GUIDs.
inline bool SameWorldObjectId(const WorldObjectId* a, const WorldObjectId* b) {
    return a && b && a->Equals(*b);
}

} // namespace Tarnvale::World
