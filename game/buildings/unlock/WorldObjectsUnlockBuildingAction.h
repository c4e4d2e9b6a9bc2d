#pragma once

#include <memory>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "game/buildings/unlock/UnlockBuildingActionBase.h"

namespace Engine {
class Transform;
}
namespace Tarnvale::World {
class WorldObjectFlow;
class WorldObjectsService;
} // namespace Tarnvale::World

namespace Tarnvale::Gameplay::Buildings {

/// Brings the world objects under `_root` into the level's registry: at level start only when
/// the object is unlocked (the level's run starts them), on unlock added and then run. Objects
/// go by ascending Order, ties in hierarchy order.
class WorldObjectsUnlockBuildingAction : public UnlockBuildingActionBase {
public:
    WorldObjectsUnlockBuildingAction() = default;
    WorldObjectsUnlockBuildingAction(const WorldObjectsUnlockBuildingAction& other)
        : UnlockBuildingActionBase(other), _root(other._root) {}

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<WorldObjectsUnlockBuildingAction>& Fields();

    /// Authoring, for objects built by code.
    void SetRoot(Engine::Transform* root) { _root = root; }

protected:
    void OnInit() override;
    Engine::Task<> OnUnlockAsync(Engine::CancellationToken ct) override;

private:
    std::vector<World::WorldObjectFlow*> OrderedObjects() const;

    Engine::Transform* _root = nullptr;
    std::shared_ptr<World::WorldObjectsService> _worldObjects;
};

} // namespace Tarnvale::Gameplay::Buildings
