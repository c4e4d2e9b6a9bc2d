#pragma once

#include <memory>
#include <string>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/interaction/pickups/PickupConfig.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::Core {
class IConfigsService;
}
namespace Tarnvale::Persistence {
class PickupPersistentComponent;
}
namespace Tarnvale::World {
class ConfigIdProvider;
}
namespace Tarnvale::Gameplay::Interaction {
class IInteractAgent;
}

namespace Tarnvale::Gameplay::Pickup {

/// A one-shot world object: the player walks into its PickupInteractable and receives its config's
/// rows. Its collected flag is saved on its own id in the level storage; once it is set the flow
/// clears itself, also right at its run in a later game. Nothing turns a collected pickup back.
class PickupFlow : public World::WorldObjectFlow {
public:
    PickupFlow() = default;
    PickupFlow(const PickupFlow& other) : WorldObjectFlow(other), _configId(other._configId) {}

    /// The id text of the config record; empty without a provider.
    const std::string& ConfigId() const;
    /// The loaded config (empty before Init).
    const PickupConfig& Config() const { return _pickupConfig; }
    /// The saved collected flag; null outside Init…Clear.
    Persistence::PickupPersistentComponent* IsDeactivatePersistence() const { return _isDeactivatePersistence.get(); }
    /// Pays the rows to the agent as a collect does, without sound, effect or flag (the debug
    /// tools' skip of a step).
    void CheatReward(Interaction::IInteractAgent& agent);

    /// Authoring, for objects built by code.
    void SetConfigIdProvider(World::ConfigIdProvider* provider) { _configId = provider; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<PickupFlow>& Fields();

protected:
    /// Loads the config (ArgumentException "Can not resolve ID = <id>" when missing) and binds the
    /// saved flag of the flow's id.
    void OnInit() override;
    /// Clears the flow on every true value of the flag, the current one included; completes at once.
    Engine::Task<> OnRunAsync(Engine::CancellationToken ct) override;
    void OnClear() override;

private:
    World::ConfigIdProvider* _configId = nullptr;
    std::shared_ptr<Core::IConfigsService> _configs;
    PickupConfig _pickupConfig;
    std::shared_ptr<Persistence::PickupPersistentComponent> _isDeactivatePersistence;
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
    bool _subscribing = false;
    bool _collectedWhileSubscribing = false;
};

} // namespace Tarnvale::Gameplay::Pickup
