#pragma once

#include <memory>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/progression/steps/ExpeditionLeaveStepBase.h"

namespace Tarnvale::Core {
class IConfigsService;
}
namespace Tarnvale::Persistence {
class ExpeditionsTutorialStepPersistentComponent;
class PersistentObject;
struct ExpeditionTutorialStepPersistentComponent;
} // namespace Tarnvale::Persistence
namespace Tarnvale::Gameplay::Expeditions {
class ExpeditionLevelDataAdditional;
class IExpeditionLevelData;
struct ExpeditionConfig;
} // namespace Tarnvale::Gameplay::Expeditions
namespace Tarnvale::Gameplay::Pickup {
class PickupFlow;
}
namespace Tarnvale::Gameplay::Player {
class PlayerFlow;
}
namespace Tarnvale::World {
class IExpeditionItem;
}

namespace Tarnvale::Gameplay::Tutorial {

/// The step that leads the player through one run of an expedition: the quest's goals in turn
/// (resource, chests, enemies, items, survivors) on the task screen, the leave phase, the
/// completion and the result screen. The resource, item and survivor goals keep a flag per
/// expedition index in the group entry's saved object; the chest and enemy goals are judged
/// from the world's saved state.
class ExpeditionTutorialStep final : public ExpeditionLeaveStepBase {
public:
    ExpeditionTutorialStep();
    ExpeditionTutorialStep(const ExpeditionTutorialStep& other);
    ~ExpeditionTutorialStep() override;

    void Construct(std::shared_ptr<Expeditions::ExpeditionsService> expeditionsService,
                   std::shared_ptr<Ui::ScreenFactory> screenFactory, std::shared_ptr<Core::TimeService> timeService,
                   std::shared_ptr<Expeditions::Ui::ExpeditionTutorialScreen> tutorialScreen,
                   std::shared_ptr<Services::Ads::RewardedAdsService> rewardedAdsService,
                   std::shared_ptr<Core::IConfigsService> configsService);

    /// None: the goals rewrite `_info` as they go.
    TutorialInfo* GetTutorialInfo() override { return nullptr; }

    /// The whole run: goals, leave phase, completion, result screen, the overlay's leave armed.
    Engine::Task<> ExpeditionCompleteAsync(Engine::CancellationToken ct);

    /// Makes the saved record of `index` on `object` (all flags false).
    static std::shared_ptr<Persistence::ExpeditionsTutorialStepPersistentComponent> AddExpeditionsTutorialStepPersistent(
        Persistence::PersistentObject& object, int index);
    /// Whether that pickup has been taken: its saved flag, or the level storage's record of its id.
    bool IsDeactivatePickup(const Pickup::PickupFlow& pickup) const;
    bool CheckEnemiesRequirement() const;
    bool CheckChestsRequirement() const;

    int Chests() const { return _chests; }
    int Enemies() const { return _enemies; }

    static const Engine::FieldList<ExpeditionTutorialStep>& Fields();

protected:
    void OnConstruct(Engine::IResolver& resolver) override;
    void OnSubStepComplete() override;
    std::vector<TutorialSubStep> CreateSubSteps(Engine::CancellationToken ct) override;
    void Clear() override;

private:
    Engine::Task<> RunCollectAsync(Engine::CancellationToken ct);
    Engine::Task<> RunChestsCollectAsync(Player::PlayerFlow* player, Engine::CompositeDisposable& subscriptions,
                                         Engine::CancellationToken ct);
    Engine::Task<> RunEnemiesKillAsync(Player::PlayerFlow* player, Engine::CompositeDisposable& subscriptions,
                                       Engine::CancellationToken ct);
    Engine::Task<> RunPickupsCollectAsync(Engine::CancellationToken ct);
    Engine::Task<> RunRescueSurvivalsAsync(Engine::CancellationToken ct);

    Persistence::ExpeditionTutorialStepPersistentComponent& Record() const;
    std::vector<Pickup::PickupFlow*> PickupList() const;
    /// The taken flag the level storage holds for a pickup id.
    bool IsSavedTaken(const World::WorldObjectId* id) const;
    const Expeditions::ExpeditionLevelDataAdditional* LevelIcons() const;
    void DisposeGoals();

    bool _pickupFocus = true;
    bool _pickupFocusOnStart = true;

    std::shared_ptr<Core::IConfigsService> _configsService;
    const Expeditions::ExpeditionConfig* _config = nullptr;
    std::shared_ptr<Expeditions::IExpeditionLevelData> _levelData;
    std::shared_ptr<Persistence::ExpeditionsTutorialStepPersistentComponent> _expeditionPersistent;
    int _expeditionIndex = 0;
    /// The chest and enemy counters, disposed on every way out of the run.
    std::shared_ptr<Engine::CompositeDisposable> _goalSubscriptions;
    std::shared_ptr<ITutorialTargetProvider> _targetProvider;
    std::vector<World::IExpeditionItem*> _items;
    int _chestsTarget = 0;
    int _chests = 0;
    int _enemies = 0;
};

} // namespace Tarnvale::Gameplay::Tutorial
