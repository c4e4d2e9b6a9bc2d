#pragma once

#include <memory>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/quests/BaseQuest.h"
#include "game/world/WorldObjectId.h"

namespace Engine {
class Transform;
}
namespace Tarnvale::World {
class WorldObjectFlow;
class WorldObjectsService;
} // namespace Tarnvale::World
namespace Tarnvale::Gameplay::Combat {
class UpgradeFlow;
}
namespace Tarnvale::Gameplay::Tutorial {
class ITutorialScreenPresenter;
}

namespace Tarnvale::Gameplay::Quests {

class QuestsService;

/// Counts every world object's death; its go button points at the nearest attack target the
/// player's weapon of `_weaponTypeId` is strong enough for.
class DestroyQuest : public BaseQuest {
public:
    DestroyQuest() = default;
    DestroyQuest(const DestroyQuest& other) : BaseQuest(other), _weaponTypeId(other._weaponTypeId) {}

    void Construct(std::shared_ptr<World::WorldObjectsService> world, std::shared_ptr<QuestsService> questsService,
                   std::shared_ptr<Tutorial::ITutorialScreenPresenter> tutorialScreenPresenter);

    void OnClickGo() override;
    bool CanPerform() override { return true; }
    /// The nearest added object with an attack target of weapon level `weaponLevel` (1-based)
    /// or less, not `target` itself; null when none.
    virtual World::WorldObjectFlow* GetNearestObject(const Engine::Transform& target, int weaponLevel);

    void SetWeaponTypeId(std::shared_ptr<World::WorldObjectId> id) { _weaponTypeId = std::move(id); }
    static const Engine::FieldList<DestroyQuest>& Fields();

protected:
    void OnResolve(Engine::IResolver& resolver) override;
    void OnRun(const QuestId& id) override;
    void OnClear() override;
    Combat::UpgradeFlow* GetUpgradeFlow() const;
    /// Subscribes the bag to the stream this kind counts.
    virtual void SubscribeCounting(const QuestId& id);

    std::shared_ptr<World::WorldObjectId> _weaponTypeId;
    std::shared_ptr<Engine::CompositeDisposable> _disposables;
    std::shared_ptr<World::WorldObjectsService> _world;
    std::shared_ptr<QuestsService> _questsService;
    std::shared_ptr<Tutorial::ITutorialScreenPresenter> _tutorialScreenPresenter;
};

} // namespace Tarnvale::Gameplay::Quests
