#pragma once

#include <memory>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/progression/TutorialInfo.h"
#include "game/progression/TutorialStepBase.h"

namespace Engine {
class IResolver;
class Transform;
} // namespace Engine
namespace Tarnvale::Consumables {
class ConsumablePersistenceIdAsset;
class ConsumablesService;
} // namespace Tarnvale::Consumables
namespace Tarnvale::Gameplay::Interaction {
class IInteractAgent;
class InteractableBase;
} // namespace Tarnvale::Gameplay::Interaction
namespace Tarnvale::World {
class WorldObjectIdAsset;
}

namespace Tarnvale::Gameplay::Tutorial {

/// Leads the player to a world object: done when the player enters its interactable (or, without
/// one or with _onlyDistance, comes closer than _distance), or at once when the craft consumable
/// is owned or the building unlocked. The arrow stays through the end delay.
class MoveInteractableStep : public TutorialStepBase {
public:
    static constexpr float kDefaultEndDelay = 1.0f;
    static constexpr float kDefaultDistance = 5.0f;

    void Construct(std::shared_ptr<Consumables::ConsumablesService> consumablesService);

    TutorialInfo* GetTutorialInfo() override { return &_info; }
    /// The goal that does not depend on where the player is: the craft consumable in stock or the
    /// unlock building Unlocked; false with neither set.
    bool CheckConsumable();
    /// Strictly closer than _distance, in full 3D single precision.
    bool IsArrived(const Engine::Transform& player, const Engine::Transform& target) const;

    /// Authoring, for objects built by code.
    void SetWorldObject(std::shared_ptr<World::WorldObjectIdAsset> id) { _worldObjectId = std::move(id); }
    void SetCraftConsumable(std::shared_ptr<Consumables::ConsumablePersistenceIdAsset> id) { _craftConsumableId = std::move(id); }
    void SetUnlockWorld(std::shared_ptr<World::WorldObjectIdAsset> id) { _unlockWorldId = std::move(id); }
    void SetEndDelay(float seconds) { _endDelay = seconds; }
    void SetDistance(float distance) { _distance = distance; }
    void SetOnlyDistance(bool value) { _onlyDistance = value; }
    TutorialInfo& Info() { return _info; }

    static const Engine::FieldList<MoveInteractableStep>& Fields();

protected:
    void OnConstruct(Engine::IResolver& resolver) override;
    void OnSubStepComplete() override { SendStepEndAnalytics(&_info); }
    std::vector<TutorialSubStep> CreateSubSteps(Engine::CancellationToken ct) override;

private:
    Engine::Task<> MoveInteractableAsync(Engine::CancellationToken ct);
    Engine::Task<> ArrivalAsync(Engine::Transform* player, Interaction::IInteractAgent* agent,
                                Interaction::InteractableBase* interactable, Engine::Transform* target,
                                Engine::CancellationToken ct);
    Engine::Task<> GoalAsync(Engine::CancellationToken ct);

    std::shared_ptr<World::WorldObjectIdAsset> _worldObjectId;
    std::shared_ptr<Consumables::ConsumablePersistenceIdAsset> _craftConsumableId;
    std::shared_ptr<World::WorldObjectIdAsset> _unlockWorldId;
    TutorialInfo _info;
    float _endDelay = kDefaultEndDelay;
    float _distance = kDefaultDistance;
    bool _onlyDistance = false;
    std::shared_ptr<Consumables::ConsumablesService> _consumablesService;
};

} // namespace Tarnvale::Gameplay::Tutorial
