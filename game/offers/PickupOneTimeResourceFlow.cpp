/*
 * Resolves a pickup object's services and loads its config during init, and remaps its id provider
 * when the object is copied.
 */
#include "game/offers/PickupOneTimeResourceFlow.h"

#include "engine/reflect/FieldList.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/core/services/configs/IConfigsService.h"
#include "game/world/ConfigIdProvider.h"
#include "game/world/pools/GameplayPoolsService.h"

namespace Tarnvale::Gameplay::OneTimeResource::Consumable {

void PickupOneTimeResourceFlow::OnCopied(const Engine::CopyMap& map) {
    WorldObjectFlow::OnCopied(map);
    // The copy constructor leaves this pointing at the source's provider, so it is remapped here,
    // where the copy map is available.
    _configId = map.MapAs(_configId);
}

const Engine::FieldList<PickupOneTimeResourceFlow>& PickupOneTimeResourceFlow::Fields() {
    using F = PickupOneTimeResourceFlow;
    static const Engine::FieldList<F> fields =
        Engine::FieldList<F>("PickupOneTimeResourceFlow").Base(World::WorldObjectFlow::Fields()).Field("_configId", &F::_configId);
    return fields;
}

void PickupOneTimeResourceFlow::OnInit() {
    _pools = TryResolve<World::GameplayPoolsService>();
    _configs = Resolve<Core::IConfigsService>();
    // Dereferences _configs, so it has to follow the resolve above. A null provider doesn't skip
    // the lookup.
    _pickupConfig = Core::ConfigsServiceExtension::Get<Pickup::PickupConfig>(*_configs, _configId ? _configId->Id() : std::string());
}

} // namespace Tarnvale::Gameplay::OneTimeResource::Consumable
