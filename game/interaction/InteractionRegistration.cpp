#include "game/interaction/InteractionRegistration.h"

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/reflect/FieldList.h"
#include "game/interaction/cameras/AudioListenerCameraController.h"
#include "game/interaction/cameras/CameraInstaller.h"
#include "game/interaction/hits/CompoundBounds.h"
#include "game/interaction/agents/CinematicInteraction.h"
#include "game/interaction/interactables/SimpleInteractable.h"
#include "game/interaction/triggers/InteractableTrigger.h"

namespace Tarnvale::Gameplay::Interaction {

void RegisterInteractionTypes(Engine::ComponentTypeRegistry& components, Engine::AssetTypeRegistry& assets) {
    (void)assets;
    components.RegisterOnce<CameraInstaller>("CameraInstaller");
    components.RegisterOnce<AudioListenerCameraController>("AudioListenerCameraController");
    components.RegisterOnce<CompoundBounds>("CompoundBounds");
    components.RegisterOnce<InteractableTrigger>("InteractableTrigger");
    components.RegisterOnce<SimpleInteractable>("SimpleInteractable");
    components.RegisterOnce<CinematicInteraction>("CinematicInteraction");
}

} // namespace Tarnvale::Gameplay::Interaction
