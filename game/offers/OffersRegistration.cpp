/*
 * Makes the one-time offers known by name in two places: their component types at the content
 * loader, and two counters as probes. A probe receives the level's container when it is called,
 * resolves the service from it and reads a count from the concrete class. It therefore holds no
 * pointer to a level between calls.
 */
#include "game/offers/OffersRegistration.h"

#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/content/ComponentTypeRegistry.h"
#include "engine/di/DiContainer.h"
#include "engine/reflect/FieldList.h"
#include "game/core/utils/ScriptProbes.h"
#include "game/offers/IOneTimeResourceService.h"
#include "game/offers/OneTimeResourceInstaller.h"
#include "game/offers/OneTimeResourceService.h"
#include "game/offers/OneTimeResourceWorldObjectService.h"
#include "game/offers/OneTimeWorldObjectView.h"
#include "game/offers/PickupOneTimeResourceFlow.h"
#include "game/offers/PickupOneTimeResourceView.h"

namespace Tarnvale::Gameplay::OneTimeResource::Consumable {

void RegisterOffersTypes(Engine::ComponentTypeRegistry& components) {
    // RegisterOnce is what lets the whole function be called again with the same registry.
    components.RegisterOnce<PickupOneTimeResourceFlow>("PickupOneTimeResourceFlow");
    components.RegisterOnce<PickupOneTimeResourceView>("PickupOneTimeResourceView");
    components.RegisterOnce<OneTimeResourceInstaller>("OneTimeResourceInstaller");
    components.RegisterOnce<WorldObject::OneTimeWorldObjectView>("OneTimeWorldObjectView");
    // The level's saved pending offers; none while the service is off or no level runs.
    Utils::ScriptProbes::Register("OneTimeOffers", [](Engine::DiContainer* level) -> std::optional<nlohmann::json> {
        // A null level yields a null service, the cast of a null pointer stays null, and the test
        // below then gives no value.
        auto service = level ? level->TryResolve<IOneTimeResourceService>() : nullptr;
        // The probe works on the concrete service. A different implementation behind the interface
        // makes the cast null and is reported as no value.
        auto* offers = dynamic_cast<OneTimeResourceService*>(service.get());
        if (!offers || !offers->IsOn())
            return std::nullopt;
        return nlohmann::json(offers->SavedCount());
    });
    // The destroyed objects' offers taken or evicted in this level's storage.
    Utils::ScriptProbes::Register("WorldObjectOffersTaken", [](Engine::DiContainer* level) -> std::optional<nlohmann::json> {
        auto service = level ? level->TryResolve<WorldObject::IOneTimeResourceWorldObjectService>() : nullptr;
        auto* offers = dynamic_cast<WorldObject::OneTimeResourceWorldObjectService*>(service.get());
        // No value and zero differ: a running service with nothing taken reports 0, one that is
        // off reports none.
        if (!offers || !offers->IsOn())
            return std::nullopt;
        return nlohmann::json(offers->TakenCount());
    });
}

} // namespace Tarnvale::Gameplay::OneTimeResource::Consumable
