/*
 * Builds a fresh, unnamed shared id and fills in its GUID only after construction.
 */
#include "game/world/WorldObjectId.h"

namespace Tarnvale::World {

std::shared_ptr<WorldObjectId> WorldObjectId::CreateWorldObjectWithGuid(const Core::Guid& guid) {
    auto id = std::make_shared<WorldObjectId>();
    id->SetGuid(guid);
    return id;
}

} // namespace Tarnvale::World
