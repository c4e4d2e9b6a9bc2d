/*
 * Ties a pickup's life to its saved collected flag. OnInit loads the config and fetches or creates
 * the flag's component; OnRunAsync then subscribes to the flag and clears the flow when it is
 * true. The subscription lives in a bag created for each run and disposed in OnClear.
 */
#include "game/interaction/pickups/PickupFlow.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/interaction/pickups/PickupInteractable.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/world/ConfigIdProvider.h"

namespace Tarnvale::Gameplay::Pickup {

const std::string& PickupFlow::ConfigId() const {
    // Static, so the reference returned without a provider stays valid after the call.
    static const std::string kEmpty;
    return _configId ? _configId->Id() : kEmpty;
}

void PickupFlow::OnCopied(const Engine::CopyMap& map) {
    WorldObjectFlow::OnCopied(map);
    // The copied pointer still names the source's provider until it is mapped here.
    _configId = map.MapAs(_configId);
}

const Engine::FieldList<PickupFlow>& PickupFlow::Fields() {
    static const Engine::FieldList<PickupFlow> fields = Engine::FieldList<PickupFlow>("PickupFlow")
                                                            .Base(WorldObjectFlow::Fields())
                                                            .Field("_configId", &PickupFlow::_configId);
    return fields;
}

void PickupFlow::CheatReward(Interaction::IInteractAgent& agent) {
    if (auto* interactable = Get<PickupInteractable>())
        interactable->CheatGiveReward(agent);
}

void PickupFlow::OnInit() {
    _configs = Resolve<Core::IConfigsService>();
    _pickupConfig = Core::ConfigsServiceExtension::Get<PickupConfig>(*_configs, ConfigId());
    auto persistence = Resolve<Persistence::LevelPersistenceService>();
    // Creates the component when the level storage has none for this id, so a pickup met for the
    // first time also has a flag to subscribe to.
    _isDeactivatePersistence =
        Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::PickupPersistentComponent>(*persistence, *Id());
}

Engine::Task<> PickupFlow::OnRunAsync(Engine::CancellationToken) {
    _disposable = std::make_unique<Engine::CompositeDisposable>();
    // The stream replays its value: a pickup collected in an earlier game clears once subscribed
    // (after the subscription is in the bag, which the clear disposes).
    _subscribing = true;
    // Reset for each run, so that a value left by an earlier run cannot clear this one.
    _collectedWhileSubscribing = false;
    auto subscription = _isDeactivatePersistence->ValueProperty().Subscribe([this](const bool& collected) {
        if (!collected)
            return;
        // Clearing inside Subscribe would empty _disposable before the Add below uses it. A flag
        // saved as true is therefore only noted here, and the clear follows once the bag holds the
        // subscription.
        if (_subscribing)
            _collectedWhileSubscribing = true;
        else
            Clear();
    });
    _subscribing = false;
    _disposable->Add(std::move(subscription));
    if (_collectedWhileSubscribing)
        Clear();
    co_return;
}

void PickupFlow::OnClear() {
    // Moving the bag out first leaves the member null, so a repeated or nested clear finds nothing
    // to dispose.
    if (auto disposable = std::move(_disposable))
        disposable->Dispose();
}

} // namespace Tarnvale::Gameplay::Pickup
