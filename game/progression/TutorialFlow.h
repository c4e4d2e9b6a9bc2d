#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "game/core/ids/ScriptableIdAsset.h"
#include "game/expeditions/IExpeditionLevels.h"
#include "game/progression/TutorialCheatData.h"
#include "game/progression/TutorialStepInfo.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectIdAsset.h"

namespace Tarnvale::Persistence {
class LevelPersistenceService;
class TutorialPersistentComponent;
} // namespace Tarnvale::Persistence
namespace Tarnvale::Gameplay::Tutorial {
class IStartCutscenes;
class ITutorialScreenPresenter;
} // namespace Tarnvale::Gameplay::Tutorial

namespace Tarnvale::Utils::Tutorial {

class TutorialStepContext;

/// The guided chain of one level, a world object of its scene. Its init resolves its services,
/// makes its saved position (TutorialPersistentComponent on its own id) and initialises every
/// slot; its run waits for the start cutscenes and the start delay, opens the task screen and
/// plays the slots from the saved position on. A step's end writes Step + 1 and Progress 0; a
/// debug request cancels the running step and moves the chain. Main thread.
class TutorialFlow : public World::WorldObjectFlow, public Gameplay::Expeditions::IExpeditionTutorialFlow {
public:
    TutorialFlow();
    /// The authored fields only.
    TutorialFlow(const TutorialFlow& other);
    ~TutorialFlow() override;

    const Persistence::PersistenceId* TutorialPersistenceId() const override { return TryGetId(); }

    /// Every subscriber is called synchronously; the subscriber disposes its subscription.
    Engine::Observable<TutorialStepInfo> OnTutorialStepStartAsObservable() const { return _stepStartSubject.AsObservable(); }
    Engine::Observable<TutorialStepInfo> OnTutorialStepEndAsObservable() const { return _stepEndSubject.AsObservable(); }
    /// Only the step base reports.
    void OnStepStart(const TutorialStepInfo& info) { _stepStartSubject.OnNext(info); }
    void OnStepEnd(const TutorialStepInfo& info) { _stepEndSubject.OnNext(info); }

    /// The kind of off-screen indicator the steps show; null when none is authored.
    const Core::ScriptableId* OffscreenIndicatorId() const { return _offscreenIndicatorId ? &_offscreenIndicatorId->Id() : nullptr; }
    const World::WorldObjectId* MeleeWeaponTypeId() const {
        return _meleeWeaponTypeId ? _meleeWeaponTypeId->Id().get() : nullptr;
    }

    /// The slot whose step runs or ran last; null before the first step.
    TutorialStepContext* CurrentTutorialStepContext() const { return _current; }
    void SetCurrentTutorialStepContext(TutorialStepContext* context) { _current = context; }
    /// The current slot's index in the chain; -1 when there is none.
    int CurrentTutorialStepIndex() const;
    /// The chain index of the saved position; writes Step (with the _startStep override).
    int CalcCompletedStepsCount();
    /// The current slot, else the slot at the saved position; null past the chain.
    TutorialStepContext* GetContextSave();
    int GetCompletedStepsSaveCount();

    /// The debug request: waits (once per frame) until a step has started, then cancels it so the
    /// run applies `data`. The wait ends with a cancellation when the flow is cleared first.
    Engine::Task<> SkipCurrentStep(Project::Cheats::TutorialCheatData data);
    void ApplyCheat(int& i, const Project::Cheats::TutorialCheatData& data);
    void ApplyOverrideCheat(int& i, const Project::Cheats::TutorialCheatData& data);

    /// The run has passed its last slot (or left the chain).
    bool IsChainEnded() const { return _chainEnded; }
    const std::vector<TutorialStepContext*>& Steps() const { return _steps; }
    Persistence::TutorialPersistentComponent* State() const { return _state.get(); }

    /// Authoring, for chains built by code.
    void SetSteps(std::vector<TutorialStepContext*> steps) { _steps = std::move(steps); }
    void SetStartDelay(float seconds) { _startDelay = seconds; }
    void SetStartStep(int step) { _startStep = step; }
    void SetOffscreenIndicatorId(std::shared_ptr<Core::ScriptableIdAsset> id) { _offscreenIndicatorId = std::move(id); }
    int StartStep() const { return _startStep; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<TutorialFlow>& Fields();

protected:
    void OnInit() override;
    Engine::Task<> OnRunAsync(Engine::CancellationToken ct) override;
    void OnClear() override;

private:
    void ResetLinkedSource(Engine::CancellationToken ct);
    bool CurrentHasId() const;
    /// A step naming another object must find that object's saved position before the runner
    /// makes its own, so bad content fails the init with nothing written.
    void CheckForeignStepIds() const;

    std::vector<TutorialStepContext*> _steps;
    float _startDelay = 0.0f;
    std::shared_ptr<Core::ScriptableIdAsset> _offscreenIndicatorId;
    int _startStep = 0;
    World::WorldObjectFlow* _tutorialInteract = nullptr;
    std::shared_ptr<World::WorldObjectIdAsset> _meleeWeaponTypeId;

    std::shared_ptr<Gameplay::Tutorial::IStartCutscenes> _cutSceneService;
    std::shared_ptr<Persistence::LevelPersistenceService> _levelPersistenceService;
    std::shared_ptr<Gameplay::Tutorial::ITutorialScreenPresenter> _screenPresenter;
    std::shared_ptr<Persistence::TutorialPersistentComponent> _state;
    Engine::Subject<TutorialStepInfo> _stepStartSubject;
    Engine::Subject<TutorialStepInfo> _stepEndSubject;
    std::unique_ptr<Engine::CancellationTokenSource> _linkedCts;
    /// Cancelled by Clear: ends a debug request still waiting for a step.
    std::unique_ptr<Engine::CancellationTokenSource> _clearCts;
    std::optional<Project::Cheats::TutorialCheatData> _cheatData;
    TutorialStepContext* _current = nullptr;
    bool _chainEnded = false;
};

} // namespace Tarnvale::Utils::Tutorial
