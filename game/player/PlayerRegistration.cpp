#include "game/player/PlayerRegistration.h"

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/reflect/FieldList.h"
#include "game/player/PlayerInteraction.h"
#include "game/player/PlayerMotion.h"

namespace Tarnvale::Gameplay::Player {

void RegisterPlayerTypes(Engine::ComponentTypeRegistry& components, Engine::AssetTypeRegistry& assets) {
    (void)assets;
    components.RegisterOnce<PlayerMotion>("PlayerMotion");
    components.RegisterOnce<PlayerInteraction>("PlayerInteraction");
}

} // namespace Tarnvale::Gameplay::Player
