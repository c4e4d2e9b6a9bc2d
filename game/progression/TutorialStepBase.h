#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/async/Awaiters.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/di/Construct.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/IDisposable.h"
#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "engine/scene/Component.h"
#include "game/core/ids/Guid.h"
#include "game/progression/ICheatTutorialSkip.h"
#include "game/progression/TutorialFlow.h"
#include "game/progression/offers/OneTimeResourceReward.h"
#include "game/world/WorldObjectsService.h"

namespace Engine {
class Transform;
}
namespace Tarnvale::Consumables {
class ConsumableData;
class ConsumablePersistenceId;
class ConsumablesData;
class ConsumablesService;
} // namespace Tarnvale::Consumables
namespace Tarnvale::Localization {
class UiScreensTutorialData;
}
namespace Tarnvale::Persistence {
class LevelPersistenceService;
class PersistenceId;
class TutorialPersistentComponent;
} // namespace Tarnvale::Persistence
namespace Tarnvale::Gameplay::Buildings {
class CraftBuildingFlow;
class IConsumableFlow;
class UpgradeBuildingFlow;
} // namespace Tarnvale::Gameplay::Buildings
namespace Tarnvale::Consumables {
struct RewardAmountConfig;
}
namespace Tarnvale::Gameplay::Combat {
class WeaponAttackTarget;
class WeaponsData;
} // namespace Tarnvale::Gameplay::Combat
namespace Tarnvale::Gameplay::Expeditions {
class ExpeditionsService;
}
namespace Tarnvale::Gameplay::Hud {
class GameplayScreenPresenter;
}
namespace Tarnvale::Gameplay::Indicators {
class ArrowsPool;
class OffscreenIndicator;
class OffscreenIndicatorsService;
class UiArrowsPool;
} // namespace Tarnvale::Gameplay::Indicators
namespace Tarnvale::Gameplay::Interaction {
class ICameraTargetingHandle;
class ICameraTargetingService;
} // namespace Tarnvale::Gameplay::Interaction
namespace Tarnvale::Gameplay::Player {
class PlayerInputService;
}
namespace Tarnvale::Gameplay::Toasts {
class ToastsService;
}
namespace Tarnvale::World {
class WorldObjectIdProvider;
}

namespace Tarnvale::Gameplay::Tutorial {

class IHighlightInfoComponent;
class ITutorialCheatInfo;
class StepTargetScope;
struct SubTaskOverrideView;
class ITutorialInfo;
class ITutorialScreenPresenter;
class ITutorialTargetProvider;
class ITutorialUnlockPriceFlow;
class TutorialInfo;

/// One sub-step of a step: started when its turn comes, done when its task ends.
using TutorialSubStep = std::function<Engine::Task<>()>;

/// The base of every step kind of the guided chain, a scene component in its slot. The runner
/// injects it at scene load (a kind's own Inject calls this one first), calls Init once from
/// its own init, RunAsync each time the chain reaches the slot, and Clear when it is cleared while
/// this step is current. A step without an id runs nothing and counts for nothing. Main thread.
class TutorialStepBase : public Engine::Component, public Project::Cheats::ICheatTutorialSkip {
public:
    static constexpr const char* CollectArticle = "Gather";
    static constexpr const char* CraftArticle = "Produce";
    static constexpr const char* PickupArticle = "Pick Up The";
    static constexpr const char* PickupExpeditionArticle = "Go to the {0} Find the";
    static constexpr const char* TradeArticle = "Trade";

    TutorialStepBase() = default;
    /// A copy keeps the authored id provider (remapped into the copy), nothing of a run.
    TutorialStepBase(const TutorialStepBase& other) : Engine::Component(other), _id(other._id) {}
    ~TutorialStepBase() override;

    void Construct(std::shared_ptr<Persistence::LevelPersistenceService> levelPersistenceService,
                   std::shared_ptr<ITutorialScreenPresenter> screenPresenter,
                   std::shared_ptr<Interaction::ICameraTargetingService> cameraTargetingService,
                   std::shared_ptr<Indicators::OffscreenIndicatorsService> offscreenIndicatorsService,
                   std::shared_ptr<Indicators::ArrowsPool> arrowsPool, std::shared_ptr<Indicators::UiArrowsPool> uiArrowsPool,
                   std::shared_ptr<Player::PlayerInputService> playerInputService,
                   std::shared_ptr<World::WorldObjectsService> world,
                   std::shared_ptr<Consumables::ConsumablesData> consumablesData,
                   std::shared_ptr<Consumables::ConsumablesService> consumablesService,
                   std::shared_ptr<Toasts::ToastsService> toastsService,
                   std::shared_ptr<Expeditions::ExpeditionsService> expeditionsService,
                   std::shared_ptr<Combat::WeaponsData> weaponsData,
                   std::shared_ptr<Hud::GameplayScreenPresenter> gameplayScreenPresenter,
                   std::shared_ptr<IHighlightInfoComponent> highlightInfoComponent,
                   std::shared_ptr<ITutorialCheatInfo> tutorialCheat,
                   std::shared_ptr<Localization::UiScreensTutorialData> uiScreensTutorialData);
    /// Keeps the level's container: Init resolves the Construct arguments from it, then calls
    /// OnConstruct for the kind's own services.
    void Inject(Engine::IResolver& resolver) override;

    /// Once, after injection and after the runner's saved object exists: resolves the services
    /// (a step constructed by hand keeps its own), looks up the saved
    /// position for the id (the storage's error when its object or component is missing), the
    /// runner and the UniqueId, then OnInit.
    void Init(int index);
    /// Runs the sub-steps not completed yet, each counted in Progress, with the banner and the
    /// wait for free input after it. A cancellation of a sub-step counts it as completed; `ct`
    /// cancelled then ends the run at the input wait.
    Engine::Task<> RunAsync(Engine::CancellationToken ct);
    /// The task screen's debug line: hidden outside debug builds or with the panel's switch off.
    void SetCheatInfo(const std::string& info);
    /// The runner is cleared while this step is current.
    virtual void Clear() {}
    void CheatSkip(const Project::Cheats::TutorialCheatData&) override {}
    void CheatUndo(const Project::Cheats::TutorialCheatData&) override {}

    /// The saved id; null when the step has none.
    const World::WorldObjectId* Id() const;
    /// The GUID of the object's name and its sibling index, "guid:index"; set by Init.
    const std::string& UniqueId() const { return _uniqueId; }
    int TutorialIndex() const { return _tutorialIndex; }
    Core::Guid CalcGuidFromName() const;

    Interaction::ICameraTargetingService* CameraTargetingService() const { return _cameraTargetingService.get(); }
    Expeditions::ExpeditionsService* ExpeditionsService() const { return _expeditionsService.get(); }

    /// The main task record; null for kinds that report no events.
    virtual TutorialInfo* GetTutorialInfo() = 0;

    /// Whether the goal building named by `id` has moved on already (unlock, upgrade or craft).
    bool ShouldBeSkippedFromFlow(const Persistence::PersistenceId* id);
    /// The amount of `consumableValue` an unlock building named by `id` already holds; (false, 0)
    /// for anything else. A price without that consumable's row throws naming step, building and consumable.
    std::pair<bool, int> IsValueFromFlow(const Persistence::PersistenceId* id,
                                         const Consumables::ConsumablePersistenceId& consumableValue);
    /// Where the player is led for a world object: its interactable's transform, else its own; null for none.
    static Engine::Transform* GetTargetPoint(World::WorldObjectFlow* worldObjectFlow);
    /// The goal was reached before the level was last left: the saved object of `id` has a first
    /// one-value bool component and it is true. False for no id or no saved object.
    bool IsSavedGoalReached(const World::WorldObjectId* id) const;
    /// One reward per price row of the object, in order; empty for none, a non-price object or no price.
    static std::vector<OneTimeResource::Consumable::OneTimeResourceReward> SetPriceFlowReward(
        World::WorldObjectFlow* worldObjectFlow);

    void SetIdProvider(World::WorldObjectIdProvider* provider) { _id = provider; }
    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<TutorialStepBase>& Fields();

protected:
    /// A kind's own services, from the container the base resolved from.
    virtual void OnConstruct(Engine::IResolver&) {}
    virtual void OnInit() {}
    /// After each completed sub-step: the kind sends its end event and lets go of what it held.
    virtual void OnSubStepComplete() = 0;
    /// The kind's sub-steps in running order, under the runner's token.
    virtual std::vector<TutorialSubStep> CreateSubSteps(Engine::CancellationToken ct) = 0;

    void SendStepStartAnalytics(TutorialInfo* info);
    void SendStepEndAnalytics(TutorialInfo* info);

    void ShowScreen(ITutorialInfo& info, Engine::Transform* target, bool activeSortingLayer,
                    ITutorialUnlockPriceFlow* unlockPriceFlow);
    void HideScreen();
    void ScreenSetCollectedAmount(int amount);
    Engine::Task<> ShowComplete();
    void FocusTargetAsync(Engine::Transform* target);
    Engine::Task<> FocusTargetAsync(Engine::Transform* target, float duration, Engine::CancellationToken ct);
    void SetFocusTarget(Engine::Transform* target);
    void RemoveFocusTarget();
    void SetFocusProvider(std::shared_ptr<ITutorialTargetProvider> provider);
    std::shared_ptr<Engine::IDisposable> SubscribeFocusPanelClick(std::function<void()> onClick);
    std::shared_ptr<Engine::IDisposable> SubscribeFocusEnd(std::function<void()> onFocusEnd);

    /// Nothing in an expedition; otherwise the runner's kind of indicator over the target.
    void ShowOffscreenIndicator(Engine::Transform* target, const std::string& icon);
    void HideOffscreenIndicator();
    std::shared_ptr<Interaction::ICameraTargetingHandle> ChangeCameraTarget(Engine::Transform* target);
    std::shared_ptr<Engine::IDisposable> BlockPlayerInput();
    bool IsExpedition() const;

    template <typename T>
    T* GetObject(const World::WorldObjectId& id) const {
        return _world ? _world->GetObject<T>(id) : nullptr;
    }
    World::WorldObjectFlow* GetObject(const World::WorldObjectId& id) const { return GetObject<World::WorldObjectFlow>(id); }
    template <typename T>
    std::vector<T*> GetObjects() const {
        return _world ? _world->GetObjects<T>() : std::vector<T*>{};
    }
    /// Waits, testing once per frame, until an object of type T has the id.
    template <typename T>
    Engine::Task<T*> GetObjectAsync(std::shared_ptr<World::WorldObjectId> id, Engine::CancellationToken ct) {
        auto found = [this, id] { return GetObject<T>(*id) != nullptr; };
        co_await Engine::WaitUntil(found, ct);
        co_return GetObject<T>(*id);
    }
    /// Waits, testing once per frame, until the registry holds a T.
    template <typename T>
    Engine::Task<T*> GetObjectFirstAsync(Engine::CancellationToken ct) {
        auto found = [this] { return _world && _world->FindFirstOrDefault<T>() != nullptr; };
        co_await Engine::WaitUntil(found, ct);
        co_return _world->FindFirstOrDefault<T>();
    }
    /// A service of the runner's container.
    template <typename T>
    std::shared_ptr<T> Resolve() const;

    const Consumables::ConsumableData* GetConsumableData(const Consumables::ConsumablePersistenceId& id) const;
    const Consumables::ConsumableData* GetConsumableData(const std::string& consumableName) const;
    const Engine::IReadOnlyReactiveProperty<int>& GetConsumableAmountProp(const Consumables::ConsumablePersistenceId& id);
    /// A signed change of the stock with no source; only the debug hooks use it.
    void ChangeCheatAmount(const Consumables::ConsumablePersistenceId& id, int value);

    /// The price guidance: after the click-here panel and 2 s, a pass over the price entries still
    /// short (each told where its consumable comes from, counted live, ended with the banner), then
    /// the step's own task again; then, once per frame until the building leaves Idle or the bench's
    /// weapon has the task's RequiredWeaponLevel, a new pass whenever the price falls short again.
    /// At once for a building without a price.
    Engine::Task<> CollectConsumableSubTask(Buildings::IConsumableFlow& consumableFlow,
                                            const std::vector<SubTaskOverrideView>& subTaskOverrideViews,
                                            const Persistence::PersistenceId* buildingId, int maxAmountToCollect,
                                            Engine::Transform* target, Engine::CancellationToken ct);
    /// One guidance pass over the price entries, in order.
    Engine::Task<> ShowCollectTutorial(Buildings::IConsumableFlow& priceFlow,
                                       const std::vector<SubTaskOverrideView>& subTaskOverrideViews,
                                       const Persistence::PersistenceId* buildingId, int maxAmountToCollect,
                                       Engine::CancellationToken ct);
    /// The guidance of one price row (a row of priceFlow's Price): nothing, and no frame, when it
    /// is met; else until it is met or the goal `buildingId` moves on. An entry naming no
    /// catalogue consumable throws naming step, building and name.
    Engine::Task<> ShowConsumableItem(Buildings::IConsumableFlow& priceFlow,
                                      const std::vector<SubTaskOverrideView>& subTaskOverrideViews,
                                      const Persistence::PersistenceId* buildingId, int maxAmountToCollect,
                                      Engine::CancellationToken ct, const Consumables::RewardAmountConfig& buildingPrice);
    /// The nearest target the runner's melee weapon can damage that rewards the consumable (the
    /// earlier on a tie); null at once without that weapon, else once the player exists.
    Engine::Task<Combat::WeaponAttackTarget*> GetWeaponAttackTarget(const std::string& consumableName, Engine::CancellationToken ct);
    /// The live targets the player's weapon of the type can damage, into `targets` (reused);
    /// false without such a weapon.
    bool GetWeaponAttackTargets(const World::WorldObjectId& weaponTypeId, std::vector<Combat::WeaponAttackTarget*>& targets) const;
    /// The player's weapon type that the object's attack target accepts; null for none.
    std::shared_ptr<World::WorldObjectId> GetWeaponTypeIdByWorldObjectId(const World::WorldObjectId& worldObjectId) const;

    /// The first craft building making the consumable, and the bench of the weapon; looked up
    /// again only when the registry's objects change, so a per-frame test allocates nothing.
    Buildings::CraftBuildingFlow* FindCraftBuildingCached(const std::string& consumableName);
    Buildings::UpgradeBuildingFlow* FindWeaponBenchCached(const World::WorldObjectId& weaponId);

    /// Every price row holds at least `maxAmountToCollect` times its amount; true for an empty price.
    bool SkipByAmount(Buildings::IConsumableFlow& consumableFlow, int maxAmountToCollect);

    Player::PlayerInputService* PlayerInputService() const { return _playerInputService.get(); }
    Indicators::OffscreenIndicatorsService* OffscreenIndicatorsService() const { return _offscreenIndicatorsService.get(); }
    Consumables::ConsumablesData* ConsumablesData() const { return _consumablesData.get(); }
    World::WorldObjectsService* World() const { return _world.get(); }
    Localization::UiScreensTutorialData* UiScreensTutorialData() const { return _uiScreensTutorialData.get(); }
    Utils::Tutorial::TutorialFlow* Flow() const { return _tutorialFlow; }
    Persistence::TutorialPersistentComponent* State() const { return _state.get(); }

    IHighlightInfoComponent* HighlightInfoComponent() const { return _highlightInfoComponent.get(); }
    Consumables::ConsumablesService* ConsumablesService() const { return _consumablesService.get(); }
    Hud::GameplayScreenPresenter* GameplayScreenPresenter() const { return _gameplayScreenPresenter.get(); }
    ITutorialScreenPresenter* ScreenPresenter() const { return _screenPresenter.get(); }
    /// The step's object path, for messages.
    std::string Path() const;

private:
    friend class StepTargetScope;

    void ResolveServices();
    /// The step's own task again, after a guidance pass.
    void ShowOwnTask(Engine::Transform* target);
    /// Where an entry's consumable comes from, by the guidance's order of sources.
    struct EntrySource;
    EntrySource FindEntrySource(const Consumables::ConsumableData& data);
    Engine::Task<> WaitRunAsync(Engine::CancellationToken ct);
    Engine::Task<> RunSubStepAsync(TutorialSubStep& subStep);

    World::WorldObjectIdProvider* _id = nullptr;
    /// The level's container, from Inject until Init.
    Engine::IResolver* _resolver = nullptr;
    std::string _uniqueId;
    int _tutorialIndex = 0;
    std::deque<TutorialSubStep> _queue;
    std::shared_ptr<Persistence::TutorialPersistentComponent> _state;
    Utils::Tutorial::TutorialFlow* _tutorialFlow = nullptr;
    Indicators::OffscreenIndicator* _offscreenIndicator = nullptr;

    std::shared_ptr<Persistence::LevelPersistenceService> _levelPersistenceService;
    std::shared_ptr<ITutorialScreenPresenter> _screenPresenter;
    std::shared_ptr<Interaction::ICameraTargetingService> _cameraTargetingService;
    std::shared_ptr<Indicators::OffscreenIndicatorsService> _offscreenIndicatorsService;
    std::shared_ptr<Player::PlayerInputService> _playerInputService;
    std::shared_ptr<World::WorldObjectsService> _world;
    std::shared_ptr<Consumables::ConsumablesData> _consumablesData;
    std::shared_ptr<Consumables::ConsumablesService> _consumablesService;
    std::shared_ptr<Toasts::ToastsService> _toastsService;
    std::shared_ptr<Expeditions::ExpeditionsService> _expeditionsService;
    std::shared_ptr<Combat::WeaponsData> _weaponsData;
    std::shared_ptr<Hud::GameplayScreenPresenter> _gameplayScreenPresenter;
    std::shared_ptr<IHighlightInfoComponent> _highlightInfoComponent;
    std::shared_ptr<ITutorialCheatInfo> _tutorialCheat;
    std::shared_ptr<Localization::UiScreensTutorialData> _uiScreensTutorialData;
    struct CraftCache {
        std::uint64_t version = 0;
        bool valid = false;
        std::string key;
        Buildings::CraftBuildingFlow* craft = nullptr;
    } _craftCache;
    struct BenchCache {
        std::uint64_t version = 0;
        bool valid = false;
        Core::Guid guid;
        Buildings::UpgradeBuildingFlow* bench = nullptr;
    } _benchCache;
    /// The targets search's buffer, kept across calls.
    std::vector<Combat::WeaponAttackTarget*> _attackTargets;
    /// Read at Init through the runner: whether the debug line may show.
    bool _isDebugBuild = false;
};

template <typename T>
std::shared_ptr<T> TutorialStepBase::Resolve() const {
    return _tutorialFlow->Resolve<T>();
}

} // namespace Tarnvale::Gameplay::Tutorial
