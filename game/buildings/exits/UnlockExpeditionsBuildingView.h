#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/buildings/unlock/UnlockBuildingView.h"
#include "game/world/WorldObjectId.h"

namespace Tarnvale::Consumables {
class ConsumablePersistenceId;
class ConsumablesService;
} // namespace Tarnvale::Consumables
namespace Tarnvale::Persistence {
class LevelPersistenceService;
class SurvivorPersistentComponent;
class UnlockBuildingStatePersistentComponent;
} // namespace Tarnvale::Persistence

namespace Tarnvale::Gameplay::Buildings {

class ExpeditionsBuildingScreen;
class ExpeditionsBuildingScreenPresenter;
class IBuildingExpeditions;

/// The view of an expeditions building: it takes no payment and unlocks by itself once every
/// requirement of its expedition group is met, watching them one at a time, once per frame. At
/// the run's start, while the player has no fuel and the building is not Unlocked, a small popup
/// says so until fuel arrives; nothing opens it again in that run. Entering the zone opens the
/// group's selection screen once Unlocked, and its requirement screen before.
class UnlockExpeditionsBuildingView : public UnlockBuildingViewBase {
public:
    UnlockExpeditionsBuildingView() = default;
    /// The authored fields only.
    UnlockExpeditionsBuildingView(const UnlockExpeditionsBuildingView& other);
    ~UnlockExpeditionsBuildingView() override;

    bool IsPopupShown() const override;
    void CreatePopup(Engine::Transform* popupPoint) override;
    void DestroyPopup() override;
    void UpdatePopup(UnlockBuildingStates state) override;

    ExpeditionsBuildingScreenPresenter* Presenter() const { return _presenter.get(); }
    ExpeditionsBuildingScreen* Screen() const;
    /// The requirement being watched (its index), or the count once all are met.
    size_t WatchedRequirement() const { return _watchIndex; }

    /// Authoring, for objects built by code.
    void SetGasolineId(std::shared_ptr<Consumables::ConsumablePersistenceId> id) { _gasolineId = std::move(id); }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<UnlockExpeditionsBuildingView>& Fields();

protected:
    void OnInit() override;
    void OnRun() override;
    void OnStop() override;
    void OnClear() override;

private:
    void CancelWatch();
    Engine::Task<> WatchRequirementsAsync(Engine::CancellationToken ct);
    bool IsRequirementMet(const World::WorldObjectId& id);
    void OpenExpeditionScreens();

    std::shared_ptr<Consumables::ConsumablePersistenceId> _gasolineId;

    std::shared_ptr<IBuildingExpeditions> _expeditions;
    std::shared_ptr<Consumables::ConsumablesService> _consumables;
    std::shared_ptr<Persistence::LevelPersistenceService> _level;
    std::shared_ptr<Hud::GameplayScreenPresenter> _hud;
    std::shared_ptr<ExpeditionsBuildingScreenPresenter> _presenter;
    std::shared_ptr<Engine::CompositeDisposable> _popupBag;
    Engine::CompositeDisposable _zone;
    std::unique_ptr<Engine::CancellationTokenSource> _watch;

    std::vector<std::shared_ptr<World::WorldObjectId>> _requirementIds;
    size_t _watchIndex = 0;
    std::shared_ptr<Persistence::UnlockBuildingStatePersistentComponent> _watchedState;
    std::shared_ptr<Persistence::SurvivorPersistentComponent> _watchedSurvivor;
};

} // namespace Tarnvale::Gameplay::Buildings
