#pragma once

#include "engine/di/DiContainer.h"
#include "game/core/ids/Guid.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistenceId.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/PersistenceType.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"

namespace Tarnvale::Testing {

/// The Mines' chain opens on the EntranceDoor, which stays open for good once a player opened it.
/// Saved open in the base level's storage before a run, the run starts past it, as every run
/// after the first does.
inline void OpenMinesEntranceDoor(Engine::DiContainer& level) {
    auto storage = level.Resolve<Persistence::LevelPersistenceService>();
    const auto door = Persistence::PersistenceId::CreateWithGuid(*Core::Guid::TryParse("4e1d7c2a9b6f4a3e8d05c1b7a2e96f38"),
                                                                 Persistence::PersistenceType::WorldObject);
    Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::DoorPersistentComponent>(*storage, door)->SetValue(true);
}

} // namespace Tarnvale::Testing
