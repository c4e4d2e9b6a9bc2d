/*
 * Enters the module's component classes into the engine's component registry, each as a pair of
 * C++ type and text name. The one function only fills the registry: it creates no component and
 * keeps no state of its own. The asset registry is taken as a parameter but left untouched, since
 * what is listed here are components.
 */
#include "game/interaction/InteractionRegistration.h"

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/reflect/FieldList.h"
#include "game/interaction/cameras/AudioListenerCameraController.h"
#include "game/interaction/cameras/CameraInstaller.h"
#include "game/interaction/hits/CompoundBounds.h"
#include "game/interaction/agents/CinematicInteraction.h"
#include "game/interaction/animation/AnimationPoses.h"
#include "game/interaction/animation/AnimatorProvider.h"
#include "game/interaction/animation/CreatureAnimations.h"
#include "game/interaction/animation/CreatureAnimatorProvider.h"
#include "game/interaction/animation/WorldObjectAnimationsBase.h"
#include "game/interaction/interactables/SimpleInteractable.h"
#include "game/interaction/interactables/ZoneEnterTrigger.h"
#include "game/interaction/pickups/OneTimePickupTrigger.h"
#include "game/interaction/pickups/PickupFlow.h"
#include "game/interaction/pickups/PickupInteractable.h"
#include "game/interaction/pickups/PickupView.h"
#include "game/interaction/pickups/PickupViewSprite.h"
#include "game/interaction/spawners/WorldObjectsSpawnerFlow.h"
#include "game/interaction/triggers/InteractableTrigger.h"
#include "game/interaction/visuals/ResourceHighlightItem.h"
#include "game/interaction/visuals/VfxTutorialTask.h"
#include "game/interaction/visuals/WorldObjectResourceFlow.h"
#include "game/interaction/zones/ZoneFlow.h"

namespace Tarnvale::Gameplay::Interaction {

// Each name is the class name without its namespace, so types from Interaction and Pickup share
// one flat set of names. Keep a new name distinct from the others, or the text alone could not
// tell two types apart.
void RegisterInteractionTypes(Engine::ComponentTypeRegistry& components, Engine::AssetTypeRegistry& assets) {
    (void)assets;
    components.RegisterOnce<CameraInstaller>("CameraInstaller");
    components.RegisterOnce<AudioListenerCameraController>("AudioListenerCameraController");
    components.RegisterOnce<CompoundBounds>("CompoundBounds");
    components.RegisterOnce<InteractableTrigger>("InteractableTrigger");
    components.RegisterOnce<SimpleInteractable>("SimpleInteractable");
    // The text equals the name this class gives its own field list. Its parent InteractionBase has
    // no entry here: its constructors are protected, so it could not be created on its own.
    components.RegisterOnce<CinematicInteraction>("CinematicInteraction");
    components.RegisterOnce<AnimatorProvider>("AnimatorProvider");
    // The nested AnimationPoses::Part needs no entry, as parts are values reached through the
    // component's _parts field.
    components.RegisterOnce<AnimationPoses>("AnimationPoses");
    components.RegisterOnce<WorldObjectAnimationsBase>("WorldObjectAnimationsBase");
    components.RegisterOnce<CreatureAnimations>("CreatureAnimations");
    components.RegisterOnce<CreatureAnimatorProvider>("CreatureAnimatorProvider");
    components.RegisterOnce<WorldObjectsSpawnerFlow>("WorldObjectsSpawnerFlow");
    components.RegisterOnce<ZoneFlow>("ZoneFlow");
    components.RegisterOnce<ResourceHighlightItem>("ResourceHighlightItem");
    components.RegisterOnce<WorldObjectResourceFlow>("WorldObjectResourceFlow");
    components.RegisterOnce<VfxTutorialTask>("VfxTutorialTask");
    components.RegisterOnce<ZoneEnterTrigger>("ZoneEnterTrigger");
    // These classes live in the neighbouring Pickup namespace, so the type needs the prefix while
    // the text leaves it out.
    components.RegisterOnce<Pickup::PickupFlow>("PickupFlow");
    components.RegisterOnce<Pickup::PickupInteractable>("PickupInteractable");
    components.RegisterOnce<Pickup::PickupView>("PickupView");
    components.RegisterOnce<Pickup::PickupViewSprite>("PickupViewSprite");
    components.RegisterOnce<Pickup::OneTimePickupTrigger>("OneTimePickupTrigger");
}

} // namespace Tarnvale::Gameplay::Interaction
