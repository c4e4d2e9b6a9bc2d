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

namespace {
template <typename T>
void Component(Engine::ComponentTypeRegistry& components, const char* name) {
    if (!components.Find(name))
        components.Register<T>(name);
}
} // namespace

void RegisterInteractionTypes(Engine::ComponentTypeRegistry& components, Engine::AssetTypeRegistry& assets) {
    (void)assets;
    Component<CameraInstaller>(components, "CameraInstaller");
    Component<AudioListenerCameraController>(components, "AudioListenerCameraController");
    Component<CompoundBounds>(components, "CompoundBounds");
    Component<InteractableTrigger>(components, "InteractableTrigger");
    Component<SimpleInteractable>(components, "SimpleInteractable");
    Component<CinematicInteraction>(components, "CinematicInteraction");
}

} // namespace Tarnvale::Gameplay::Interaction
