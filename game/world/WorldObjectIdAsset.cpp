/*
 * Replaces the asset's run-time id, giving it the asset's name and parsed GUID; unreadable text
 * logs a warning and yields a default-constructed Guid.
 */
#include "game/world/WorldObjectIdAsset.h"

#include "engine/core/Log.h"

namespace Tarnvale::World {

void WorldObjectIdAsset::OnSetGuid() {
    _id = MakeId();
    _id->SetName(Name());
    auto parsed = Core::Guid::TryParse(Guid());
    if (!parsed)
        Engine::Log::Warning("World object id asset '{}' has no valid GUID: '{}'", Name(), Guid());
    _id->SetGuid(parsed ? *parsed : Core::Guid());
}

} // namespace Tarnvale::World
