#include "game/progression/TutorialFlow.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/Handle.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/ProgressionPersistentComponents.h"
#include "game/progression/IStartCutscenes.h"
#include "game/progression/ITutorialScreenPresenter.h"
#include "game/progression/TutorialStepBase.h"
#include "game/progression/TutorialStepContext.h"
#include "game/world/WorldObjectId.h"

namespace Tarnvale::Utils::Tutorial {

namespace {
using Gameplay::Tutorial::TutorialStepBase;
using Persistence::TutorialPersistentComponent;

TutorialStepBase* StepOf(TutorialStepContext* context) { return context ? context->Step() : nullptr; }
} // namespace

const Engine::FieldList<TutorialFlow>& TutorialFlow::Fields() {
    static const Engine::FieldList<TutorialFlow> fields = Engine::FieldList<TutorialFlow>("TutorialFlow")
                                                              .Base(World::WorldObjectFlow::Fields())
                                                              .Field("_steps", &TutorialFlow::_steps)
                                                              .Field("_startDelay", &TutorialFlow::_startDelay)
                                                              .Field("_offscreenIndicatorId", &TutorialFlow::_offscreenIndicatorId)
                                                              .Field("_startStep", &TutorialFlow::_startStep)
                                                              .Field("_tutorialInteract", &TutorialFlow::_tutorialInteract)
                                                              .Field("_meleeWeaponTypeId", &TutorialFlow::_meleeWeaponTypeId);
    return fields;
}

TutorialFlow::TutorialFlow() : _clearCts(std::make_unique<Engine::CancellationTokenSource>()) {}

TutorialFlow::TutorialFlow(const TutorialFlow& other)
    : World::WorldObjectFlow(other), _steps(other._steps), _startDelay(other._startDelay),
      _offscreenIndicatorId(other._offscreenIndicatorId), _startStep(other._startStep),
      _tutorialInteract(other._tutorialInteract), _meleeWeaponTypeId(other._meleeWeaponTypeId),
      _clearCts(std::make_unique<Engine::CancellationTokenSource>()) {}

TutorialFlow::~TutorialFlow() {
    // A debug request still waiting must not poll a freed runner.
    _clearCts->Cancel();
}

void TutorialFlow::OnCopied(const Engine::CopyMap& map) {
    World::WorldObjectFlow::OnCopied(map);
    for (auto*& step : _steps)
        step = map.MapAs(step);
    _tutorialInteract = map.MapAs(_tutorialInteract);
}

void TutorialFlow::CheckForeignStepIds() const {
    const World::WorldObjectId* own = TryGetId();
    for (auto* slot : _steps) {
        const auto* step = StepOf(slot);
        const World::WorldObjectId* id = step ? step->Id() : nullptr;
        if (!id || (own && own->GetGuid() == id->GetGuid()))
            continue;
        try {
            Persistence::PersistenceServiceExtension::GetComponent<TutorialPersistentComponent>(*_levelPersistenceService, *id);
        } catch (const std::exception& e) {
            throw Engine::InvalidOperationException(std::string(e.what()) + " (step " + step->GetGameObject()->Path() + ")");
        }
    }
}

void TutorialFlow::OnInit() {
    _cutSceneService = Resolve<Gameplay::Tutorial::IStartCutscenes>();
    _levelPersistenceService = Resolve<Persistence::LevelPersistenceService>();
    _screenPresenter = Resolve<Gameplay::Tutorial::ITutorialScreenPresenter>();
    CheckForeignStepIds();
    _state = Persistence::PersistenceServiceExtension::GetOrAddComponent<TutorialPersistentComponent>(
        *_levelPersistenceService, *Id());
    for (size_t i = 0; i < _steps.size(); ++i) {
        if (!_steps[i])
            throw Engine::InvalidOperationException("Tutorial '" + ObjectName() + "' has no slot at index " +
                                                    std::to_string(i) + ".");
        _steps[i]->Init(static_cast<int>(i));
    }
    _screenPresenter->Init();
}

int TutorialFlow::CurrentTutorialStepIndex() const {
    if (!_current)
        return -1;
    const auto it = std::find(_steps.begin(), _steps.end(), _current);
    return it == _steps.end() ? -1 : static_cast<int>(it - _steps.begin());
}

int TutorialFlow::CalcCompletedStepsCount() {
    const int value = _startStep >= 1 ? _startStep : _state->Step();
    _state->SetStep(value);
    const int n = static_cast<int>(_steps.size());
    int index = 0;
    for (int counted = 0; counted < _state->Step() && index < n; ++index)
        if (StepOf(_steps[index]) && StepOf(_steps[index])->Id())
            ++counted;
    return index;
}

TutorialStepContext* TutorialFlow::GetContextSave() {
    if (_current)
        return _current;
    const int k = CalcCompletedStepsCount();
    return k >= 0 && k < static_cast<int>(_steps.size()) ? _steps[k] : nullptr;
}

int TutorialFlow::GetCompletedStepsSaveCount() { return _current ? CurrentTutorialStepIndex() : CalcCompletedStepsCount(); }

bool TutorialFlow::CurrentHasId() const {
    const auto* step = StepOf(_current);
    return step && step->Id();
}

void TutorialFlow::ResetLinkedSource(Engine::CancellationToken ct) {
    if (_linkedCts)
        _linkedCts->Dispose();
    _linkedCts = std::make_unique<Engine::CancellationTokenSource>(
        Engine::CancellationTokenSource::CreateLinkedTokenSource(ct, Engine::CancellationToken::None()));
}

Engine::Task<> TutorialFlow::OnRunAsync(Engine::CancellationToken ct) {
    _chainEnded = false;
    if (_cutSceneService && _cutSceneService->HasCutScene()) {
        auto finished = [cutscenes = _cutSceneService.get()] { return cutscenes->IsCutSceneFinished(); };
        co_await Engine::WaitUntil(finished, ct);
    }
    co_await Engine::Delay(_startDelay, ct);
    _screenPresenter->Run(*this, _tutorialInteract);
    ResetLinkedSource(ct);
    const int n = static_cast<int>(_steps.size());
    int i = CalcCompletedStepsCount();
    // A level unloaded under a running step destroys the runner before the step's run resumes it.
    const Engine::Handle<Engine::Component> self = GetHandle();
    while (i < n) {
        _current = _steps[i];
        StepOf(_current)->SetCheatInfo(std::string());
        bool cancelled = false;
        std::string message;
        try {
            co_await _current->RunAsync(_linkedCts->Token());
        } catch (const Engine::OperationCanceledException& e) {
            cancelled = true;
            message = e.what();
        }
        if (self.IsDestroyed())
            co_return;
        if (!cancelled) {
            if (CurrentHasId()) {
                _state->SetStep(_state->Step() + 1);
                _state->SetProgress(0);
            }
        } else if (!_linkedCts->IsCancellationRequested()) {
            Engine::Log::Error("Walkthrought aborted: {}", message);
            break;
        } else if (_cheatData) {
            Project::Cheats::TutorialCheatData data = std::move(*_cheatData);
            _cheatData.reset();
            if (data.OverideStep)
                ApplyOverrideCheat(i, data);
            else
                ApplyCheat(i, data);
            if (CurrentHasId()) {
                _state->SetStep(i);
                _state->SetProgress(0);
            }
            ResetLinkedSource(ct);
            Engine::Log::Info("Step cancelation by logical flow {}", message);
        }
        ++i;
    }
    _chainEnded = true;
    _screenPresenter->Hide();
}

void TutorialFlow::ApplyCheat(int& i, const Project::Cheats::TutorialCheatData& data) {
    if (data.Previouse) {
        const int a = std::max(i - 2, 0);
        _state->SetProgress(0);
        StepOf(_steps[a])->CheatUndo(data);
        i = a;
        return;
    }
    _state->SetProgress(0);
    StepOf(_steps[i])->CheatSkip(data);
}

void TutorialFlow::ApplyOverrideCheat(int& i, const Project::Cheats::TutorialCheatData& data) {
    const int n = static_cast<int>(_steps.size());
    const int t = std::clamp(data.OverrideIndex, 0, std::max(n - 1, 0));
    if (t >= i) {
        for (int k = i; k <= t; ++k)
            StepOf(_steps[k])->CheatSkip(data);
    } else {
        for (int k = i; k >= t; --k)
            StepOf(_steps[k])->CheatUndo(data);
    }
    _state->SetProgress(0);
    i = t;
}

Engine::Task<> TutorialFlow::SkipCurrentStep(Project::Cheats::TutorialCheatData data) {
    auto started = [this] { return _current != nullptr; };
    // The wait outlives nothing: a cleared flow (a level switch) ends it.
    co_await Engine::WaitUntil(started, _clearCts->Token());
    _cheatData = std::move(data);
    if (_linkedCts)
        _linkedCts->Cancel();
}

void TutorialFlow::OnClear() {
    if (auto* step = StepOf(_current))
        step->Clear();
    _clearCts->Cancel();
    _clearCts = std::make_unique<Engine::CancellationTokenSource>();
}

} // namespace Tarnvale::Utils::Tutorial
