#include "game/player/PlayerRegistration.h"

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"

namespace Tarnvale::Gameplay::Player {

void RegisterPlayerTypes(Engine::ComponentTypeRegistry& components, Engine::AssetTypeRegistry& assets) {
    (void)components;
    (void)assets;
}

} // namespace Tarnvale::Gameplay::Player
