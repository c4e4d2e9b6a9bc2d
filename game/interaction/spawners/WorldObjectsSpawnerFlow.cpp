/*
 * Holds what a spawner needs to know: the parent for spawned objects, the provider of spawnable
 * ids and the list of live objects. Only the first two are authored, so only they are reflected
 * and remapped on copying.
 */
#include "game/interaction/spawners/WorldObjectsSpawnerFlow.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"

namespace Tarnvale::Gameplay::Interaction {

const Engine::FieldList<WorldObjectsSpawnerFlow>& WorldObjectsSpawnerFlow::Fields() {
    static const Engine::FieldList<WorldObjectsSpawnerFlow> fields =
        Engine::FieldList<WorldObjectsSpawnerFlow>("WorldObjectsSpawnerFlow")
            .Base(WorldObjectFlow::Fields())
            .Field("_objectsRoot", &WorldObjectsSpawnerFlow::_objectsRoot)
            .Field("_objectIds", &WorldObjectsSpawnerFlow::_objectIds);
    return fields;
}

void WorldObjectsSpawnerFlow::OnCopied(const Engine::CopyMap& map) {
    WorldObjectFlow::OnCopied(map);
    _objectsRoot = map.MapAs(_objectsRoot);
    _objectIds = map.MapAs(_objectIds);
}

// Returns a reference, so a missing provider needs an empty list that outlives the call; the
// static one serves every spawner.
const std::vector<std::shared_ptr<World::WorldObjectId>>& WorldObjectsSpawnerFlow::ObjectIds() const {
    static const std::vector<std::shared_ptr<World::WorldObjectId>> none;
    return _objectIds ? _objectIds->Objects() : none;
}

} // namespace Tarnvale::Gameplay::Interaction
