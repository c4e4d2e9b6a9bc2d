#pragma once

#include <memory>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/GameObject.h"
#include "game/world/IUnlockBuilding.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::World {
class WorldObjectsService;
}

namespace Tarnvale::Gameplay::Interaction {

/// An area of the level whose objects stay out of play until one of its unlock buildings is
/// unlocked. At the registry's run completion: when a listed building is already Unlocked the
/// zone stays open; otherwise every flow on the root and its active descendants is removed from
/// the registry (stably by Order) and the zone waits. The first Unlocked of any building adds
/// the active flows again and runs them, in the same order; the zone is then open for good.
///
/// The wait ends with Stop or Clear; a later Init subscribes again, but the registry publishes
/// run completion once per level. Main thread only.
class ZoneFlow : public World::WorldObjectFlow {
public:
    ZoneFlow() = default;
    /// A copy keeps the authored root and buildings, with no subscriptions.
    ZoneFlow(const ZoneFlow& other)
        : WorldObjectFlow(other), _rootObjects(other._rootObjects), _unlockBuildingFlows(other._unlockBuildingFlows) {}

    /// Authoring, for zones built by code. Every building flow must be an IUnlockBuilding.
    void SetRootObjects(Engine::GameObject* root) { _rootObjects = root; }
    void SetUnlockBuildingFlows(std::vector<World::WorldObjectFlow*> buildings) { _unlockBuildingFlows = std::move(buildings); }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<ZoneFlow>& Fields();

protected:
    /// Throws InvalidOperationException naming the zone for a listed building that is missing
    /// or is not an unlock building.
    void OnInit() override;
    void OnStop() override;

private:
    void OnRunComplete();
    void Unlock();
    /// The flows on the root and its active descendants, stably sorted by Order.
    std::vector<World::WorldObjectFlow*> ZoneObjects() const;

    Engine::GameObject* _rootObjects = nullptr;
    std::vector<World::WorldObjectFlow*> _unlockBuildingFlows;
    std::vector<const World::IUnlockBuilding*> _buildings;
    std::shared_ptr<World::WorldObjectsService> _world;
    std::shared_ptr<Engine::CompositeDisposable> _disposable;
};

} // namespace Tarnvale::Gameplay::Interaction
