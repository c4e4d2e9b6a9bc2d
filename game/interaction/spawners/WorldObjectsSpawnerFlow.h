#pragma once

#include <memory>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Transform.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectId.h"
#include "game/world/WorldObjectIdListProvider.h"

namespace Tarnvale::Gameplay::Interaction {

/// The flow of a spawner: where spawned objects are parented, which ids it may spawn, and which
/// spawned objects are alive. Its WorldObjectsSpawnerBase component runs the spawn loop.
class WorldObjectsSpawnerFlow : public World::WorldObjectFlow {
public:
    WorldObjectsSpawnerFlow() = default;
    /// A copy keeps the authored root and id list, with no live objects.
    WorldObjectsSpawnerFlow(const WorldObjectsSpawnerFlow& other)
        : WorldObjectFlow(other), _objectsRoot(other._objectsRoot), _objectIds(other._objectIds) {}

    /// The parent of spawned objects; may be null (they become scene roots).
    Engine::Transform* ObjectsRoot() const { return _objectsRoot; }
    /// The provider's live list of spawnable ids; empty when no provider is authored.
    const std::vector<std::shared_ptr<World::WorldObjectId>>& ObjectIds() const;
    /// The spawned objects that are alive, in spawn order. Changed by the spawner only.
    const std::vector<World::WorldObjectFlow*>& Objects() const { return _objects; }
    std::vector<World::WorldObjectFlow*>& Objects() { return _objects; }

    /// Authoring, for spawners built by code.
    void SetObjectsRoot(Engine::Transform* root) { _objectsRoot = root; }
    void SetObjectIds(World::WorldObjectIdListProvider* ids) { _objectIds = ids; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<WorldObjectsSpawnerFlow>& Fields();

private:
    Engine::Transform* _objectsRoot = nullptr;
    World::WorldObjectIdListProvider* _objectIds = nullptr;
    std::vector<World::WorldObjectFlow*> _objects;
};

} // namespace Tarnvale::Gameplay::Interaction
