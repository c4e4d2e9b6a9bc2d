#include "game/interaction/InteractionRegistration.h"

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"

namespace Tarnvale::Gameplay::Interaction {

void RegisterInteractionTypes(Engine::ComponentTypeRegistry& components, Engine::AssetTypeRegistry& assets) {
    (void)components;
    (void)assets;
}

} // namespace Tarnvale::Gameplay::Interaction
