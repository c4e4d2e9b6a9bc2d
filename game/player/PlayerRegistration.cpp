#include "game/player/PlayerRegistration.h"

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/reflect/FieldList.h"
#include "game/player/PlayerInteraction.h"
#include "game/player/PlayerMotion.h"

namespace Tarnvale::Gameplay::Player {

namespace {
template <typename T>
void Component(Engine::ComponentTypeRegistry& components, const char* name) {
    if (!components.Find(name))
        components.Register<T>(name);
}
} // namespace

void RegisterPlayerTypes(Engine::ComponentTypeRegistry& components, Engine::AssetTypeRegistry& assets) {
    (void)assets;
    Component<PlayerMotion>(components, "PlayerMotion");
    Component<PlayerInteraction>(components, "PlayerInteraction");
}

} // namespace Tarnvale::Gameplay::Player
