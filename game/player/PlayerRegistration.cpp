/*
 * Registers the player's component types with the engine's component registry, each under a string
 * name equal to its class name. All the work is in one function, which keeps no state and only
 * passes types and names on.
 */
#include "game/player/PlayerRegistration.h"

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/reflect/FieldList.h"
#include "game/player/PlayerInteraction.h"
#include "game/player/PlayerFlow.h"
#include "game/player/PlayerMotion.h"
#include "game/player/gates/GoBackInteractable.h"
#include "game/player/gates/SecurityFormInteractable.h"
#include "game/player/spawner/PlayerSpawner.h"
#include "game/player/spawner/PlayerSpawnerFlow.h"
#include "game/player/spawner/PlayerSpawnerInteractable.h"
#include "game/player/views/PlayerAnimations.h"
#include "game/player/views/PlayerSkinView.h"
#include "game/player/views/PlayerView.h"
#include "game/player/input/GameInput.h"
#include "game/player/input/PlayerInputInstaller.h"

namespace Tarnvale::Gameplay::Player {

// The asset registry is accepted but not used, and the cast to void keeps the compiler from
// warning about it. A new component needs its header included above, since the template is
// instantiated here, and a line of its own below.
void RegisterPlayerTypes(Engine::ComponentTypeRegistry& components, Engine::AssetTypeRegistry& assets) {
    (void)assets;
    // For PlayerFlow, PlayerMotion, PlayerInteraction and GoBackInteractable the same name is also
    // given to their field lists, so a rename has to change both strings.
    components.RegisterOnce<PlayerFlow>("PlayerFlow");
    components.RegisterOnce<PlayerMotion>("PlayerMotion");
    components.RegisterOnce<PlayerView>("PlayerView");
    components.RegisterOnce<PlayerSkinView>("PlayerSkinView");
    components.RegisterOnce<PlayerSpawnerFlow>("PlayerSpawnerFlow");
    components.RegisterOnce<PlayerSpawner>("PlayerSpawner");
    components.RegisterOnce<PlayerSpawnerInteractable>("PlayerSpawnerInteractable");
    components.RegisterOnce<PlayerAnimations>("PlayerAnimations");
    components.RegisterOnce<PlayerAnimatorProvider>("PlayerAnimatorProvider");
    components.RegisterOnce<PlayerInteraction>("PlayerInteraction");
    components.RegisterOnce<GoBackInteractable>("GoBackInteractable");
    components.RegisterOnce<SecurityFormInteractable>("SecurityFormInteractable");
    components.RegisterOnce<GameInput>("GameInput");
    components.RegisterOnce<PlayerInputInstaller>("PlayerInputInstaller");
}

} // namespace Tarnvale::Gameplay::Player
