#include "game/combat/CombatRegistration.h"

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"

namespace Tarnvale::Gameplay::Combat {

void RegisterCombatTypes(Engine::ComponentTypeRegistry& components, Engine::AssetTypeRegistry& assets) {
    (void)components;
    (void)assets;
}

} // namespace Tarnvale::Gameplay::Combat
