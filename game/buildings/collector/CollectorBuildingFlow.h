#pragma once

#include <memory>
#include <string>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "game/buildings/ISpeedUpAgent.h"
#include "game/buildings/collector/CollectorBuildingConfig.h"
#include "game/persistence/catalogue/BuildingStates.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::Consumables {
class ConsumablesService;
}
namespace Tarnvale::Core {
class TimeService;
}
namespace Tarnvale::Persistence {
class CollectorBuildingPersistentComponent;
}
namespace Tarnvale::World {
class ConfigIdProvider;
}
namespace Tarnvale::Gameplay::Interaction {
class IInteractAgent;
}

namespace Tarnvale::Gameplay::Buildings {

using Persistence::CollectorBuildingState;

class CollectorBuildingInteractable;
class CollectorBuildingView;

/// A building that pays while the player works at it: each work tick (one interaction of its
/// zone) runs the cycle's work time down, and every slice of WorkDuration / Stages used pays the
/// config's Reward once. A used-up cycle turns Done and reloads on the UTC clock, so the reload
/// runs on while the game is closed; then the building is back in Work with its full time.
///
/// Saved on its world-object id in the level storage: State, StartTime (the reload's UTC start,
/// -1 while none runs) and CurrentWorkTime. A stage that pays, and every change of State or
/// StartTime, asks the storage for a save, so a restart neither pays a stage again nor loses a
/// reload's start. Main thread only.
class CollectorBuildingFlow : public World::WorldObjectFlow, public ISpeedUpAgent {
public:
    CollectorBuildingFlow();
    /// A copy keeps the authored config id.
    CollectorBuildingFlow(const CollectorBuildingFlow& other);
    ~CollectorBuildingFlow() override;

    using World::WorldObjectFlow::Resolve;
    template <typename T>
    std::shared_ptr<T> TryResolve() const {
        return Container().TryResolve<T>();
    }

    /// The stage of work time `workTime` left: Stages - ceil(workTime / (workDuration / stages)),
    /// in single precision; 0 with the full time, `stages` at 0 or below (down to one slice less).
    static int Stage(float workTime, float workDuration, int stages);

    std::string ConfigId() const;
    const CollectorBuildingConfig& Config() const { return _config; }
    /// The saved state; null before Init.
    Persistence::CollectorBuildingPersistentComponent* CollectorPersistent() const { return _persistent.get(); }
    CollectorBuildingState GetState() const;
    float CurrentWorkTime() const;
    /// The last stage paid in the current cycle.
    int OldStage() const { return _oldStage; }
    /// True from the first work tick of a stay until the player leaves the zone.
    bool IsWorking() const { return _isWorking; }

    /// Each stage reached (1 to Stages), one item per reward paid.
    Engine::Observable<int> OnCollectAsObservable() const { return _onCollectSubject.AsObservable(); }
    /// One work tick: the step's game time off the work time, and the stage reached published
    /// once (a tick over several stages publishes the last one only).
    void CollectingWork();
    /// Runs one reload to its end: starts it at UTC now unless a start is saved, counts the time
    /// left down by real time x the time scale, then sets Work with the full work time.
    Engine::Task<> WaitTimeAsync(Engine::CancellationToken ct);

    // ISpeedUpAgent
    const std::shared_ptr<World::WorldObjectId>& Id() const override { return World::WorldObjectFlow::Id(); }
    const ISpeedUpAgentConfig& SpeedUpConfig() const override { return _config; }
    float Duration() const override { return _config.ReloadDuration; }
    const Engine::IReadOnlyReactiveProperty<double>& TimeLeft() const override { return _timeLeft; }
    /// Lowers TimeLeft by `time` (to -1 when nothing is left) and moves a running reload's saved
    /// start back by `time`, so the next level load keeps the skip.
    void SpeedUp(float time) override;

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<CollectorBuildingFlow>& Fields();

    /// Authoring, for objects built by code.
    void SetConfigIdProvider(World::ConfigIdProvider* provider) { _configId = provider; }

protected:
    /// Reads and checks the config (ArgumentException naming the building for Stages below 1, a
    /// WorkDuration or ReloadDuration not above 0, or a reward the catalogue lacks), then takes
    /// or creates the saved state.
    void OnInit() override;
    Engine::Task<> OnRunAsync(Engine::CancellationToken ct) override;
    void OnClear() override;
    std::shared_ptr<void> ResolveAgentService(std::type_index type) const override;

private:
    void CheckConfig() const;
    void LoadSaved();
    void OnCollect();
    void OnInteract();
    void SetState(CollectorBuildingState state);
    void SetStartTime(double startTime);
    float TickDeltaTime() const;

    World::ConfigIdProvider* _configId = nullptr;

    CollectorBuildingConfig _config;
    std::shared_ptr<Core::TimeService> _time;
    std::shared_ptr<Consumables::ConsumablesService> _consumablesService;
    std::shared_ptr<Persistence::CollectorBuildingPersistentComponent> _persistent;
    Engine::Subject<int> _onCollectSubject;
    Engine::ReactiveProperty<double> _timeLeft{-1.0};
    std::shared_ptr<Engine::CompositeDisposable> _disposable;
    CollectorBuildingView* _view = nullptr;
    CollectorBuildingInteractable* _interactable = nullptr;
    int _oldStage = 0;
    bool _isWorking = false;
};

} // namespace Tarnvale::Gameplay::Buildings
