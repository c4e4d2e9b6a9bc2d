#include "game/offers/OffersRegistration.h"

#include "engine/content/ComponentTypeRegistry.h"
#include "engine/reflect/FieldList.h"
#include "game/offers/OneTimeResourceInstaller.h"
#include "game/offers/PickupOneTimeResourceFlow.h"
#include "game/offers/PickupOneTimeResourceView.h"

namespace Tarnvale::Gameplay::OneTimeResource::Consumable {

void RegisterOffersTypes(Engine::ComponentTypeRegistry& components) {
    components.RegisterOnce<PickupOneTimeResourceFlow>("PickupOneTimeResourceFlow");
    components.RegisterOnce<PickupOneTimeResourceView>("PickupOneTimeResourceView");
    components.RegisterOnce<OneTimeResourceInstaller>("OneTimeResourceInstaller");
}

} // namespace Tarnvale::Gameplay::OneTimeResource::Consumable
