#pragma once

#include <memory>

#include "engine/reflect/FieldListFwd.h"
#include "game/interaction/pickups/PickupConfig.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::Core {
class IConfigsService;
}
namespace Tarnvale::World {
class ConfigIdProvider;
class GameplayPoolsService;
} // namespace Tarnvale::World

namespace Tarnvale::Gameplay::OneTimeResource::Consumable {

/// The world object of one one-time pickup: a spot for the resource offers, or a pooled pickup of
/// the other offers. Its init loads its PickupConfig by id ("Can not resolve ID = " when missing);
/// it has no loop of its own.
class PickupOneTimeResourceFlow : public World::WorldObjectFlow {
public:
    PickupOneTimeResourceFlow() = default;
    PickupOneTimeResourceFlow(const PickupOneTimeResourceFlow& other) : WorldObjectFlow(other), _configId(other._configId) {}

    const Pickup::PickupConfig& GetPickupConfig() const { return _pickupConfig; }
    World::GameplayPoolsService* Pools() const { return _pools.get(); }
    /// Authoring, for objects built by code.
    void SetConfigIdProvider(World::ConfigIdProvider* provider) { _configId = provider; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<PickupOneTimeResourceFlow>& Fields();

protected:
    void OnInit() override;

private:
    World::ConfigIdProvider* _configId = nullptr;
    std::shared_ptr<Core::IConfigsService> _configs;
    std::shared_ptr<World::GameplayPoolsService> _pools;
    Pickup::PickupConfig _pickupConfig;
};

} // namespace Tarnvale::Gameplay::OneTimeResource::Consumable
