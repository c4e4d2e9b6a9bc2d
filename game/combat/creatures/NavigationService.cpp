/*
 * Hands the whole authored list to the engine's static rebuild in one call.
 */
#include "game/combat/creatures/NavigationService.h"

#include "engine/nav/NavMeshSurface.h"

namespace Tarnvale::Gameplay::Combat {

void NavigationService::Init() { Engine::NavMeshSurface::Rebuild(_surfaces); }

} // namespace Tarnvale::Gameplay::Combat
