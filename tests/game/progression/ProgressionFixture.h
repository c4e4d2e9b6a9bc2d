#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/async/Awaiters.h"
#include "engine/async/Task.h"
#include "engine/platform/Application.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/persistence/catalogue/ProgressionPersistentComponents.h"
#include "game/progression/IStartCutscenes.h"
#include "game/progression/ITutorialCheatInfo.h"
#include "game/progression/TutorialFlow.h"
#include "game/progression/TutorialInfo.h"
#include "game/progression/TutorialStepBase.h"
#include "game/progression/TutorialStepContext.h"
#include "game/world/IPlayerWorldObject.h"
#include "game/world/WorldObjectsArgs.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/buildings/BuildingsFixture.h"
#include "tests/support/RecordingTutorialScreenPresenter.h"

namespace Tarnvale::Gameplay::Tutorial::Testing {

/// What one sub-step of a fake step does: end at once, wait until the test releases it (or the
/// token ends), throw a cancellation of its own, or fail.
enum class Sub { Done, Wait, OwnCancel, Fail };

/// A step kind for tests: its sub-steps as given, each writing "<name>.sub<i>#<run>" when it
/// starts (the first also sends the start event), "<name>.complete@<Progress>" from
/// OnSubStepComplete (with the end event), and its debug hooks and clear.
class FakeStep : public TutorialStepBase {
public:
    FakeStep(std::vector<std::string>* journal, std::vector<Sub> subs) : _journal(journal), _subs(std::move(subs)) {}

    bool release = false;
    bool noInfo = false;
    bool cancelOnCreate = false;
    TutorialInfo info{{Localization::DynamicLocalizationBinding(), std::string()}};

    TutorialInfo* GetTutorialInfo() override { return noInfo ? nullptr : &info; }
    void Clear() override { Write("clear"); }
    void CheatSkip(const Project::Cheats::TutorialCheatData&) override { Write("skip"); }
    void CheatUndo(const Project::Cheats::TutorialCheatData&) override { Write("undo"); }

    using TutorialStepBase::IsValueFromFlow;
    using TutorialStepBase::ShowOffscreenIndicator;
    using TutorialStepBase::HideOffscreenIndicator;
    using TutorialStepBase::SkipByAmount;

protected:
    void OnSubStepComplete() override {
        Write("complete@" + std::to_string(State()->Progress()));
        SendStepEndAnalytics(GetTutorialInfo());
    }
    std::vector<TutorialSubStep> CreateSubSteps(Engine::CancellationToken ct) override;

private:
    void Write(const std::string& what) { _journal->push_back(GetGameObject()->Name() + "." + what); }
    Engine::Task<> SubAsync(size_t index, int run, Engine::CancellationToken ct);

    std::vector<std::string>* _journal;
    std::vector<Sub> _subs;
    int _runs = 0;
};

/// The player as the step base waits for it.
class FakePlayer : public World::WorldObjectFlow, public World::IPlayerFlow {};

class FakeCutscenes : public IStartCutscenes {
public:
    bool has = false;
    bool finished = true;
    bool HasCutScene() const override { return has; }
    bool IsCutSceneFinished() const override { return finished; }
};

class FakeCheatInfo : public ITutorialCheatInfo {
public:
    bool enabled = true;
    bool IsTutorialInfoEnabled() const override { return enabled; }
};

/// The ledger's catalogue as the step base takes it (not owned: the ledger keeps it).
inline std::shared_ptr<Consumables::ConsumablesData> CatalogueOf(const Consumables::ConsumablesService& ledger) {
    return std::shared_ptr<Consumables::ConsumablesData>(std::shared_ptr<void>(),
                                                         const_cast<Consumables::ConsumablesData*>(&ledger.Data()));
}

/// One slot of a chain as a table writes it.
struct SlotRow {
    std::string name;
    bool id = true;
    std::vector<Sub> subs{Sub::Done};
};

/// A level with a guided runner "Tutorial" (start delay 0) over the buildings' storages, ledger
/// and container, a registry over the root, a player, a recording screen and a debug switch on.
class ProgressionFixture : public Buildings::Testing::BuildingsFixture {
protected:
    ProgressionFixture();
    ~ProgressionFixture() override;

    /// Adds the slots under the runner, in order, after those already there.
    void Chain(const std::vector<SlotRow>& rows);
    /// Writes a saved position before the start.
    void Save(int step, int progress = 0);
    /// Registers and initialises every object (the runner's init), without running.
    void Init();
    /// Init, then runs every object and steps `frames` frames.
    void Start(int frames = 5);
    FakeStep* StepNamed(const std::string& name) const;
    /// The saved (Step, Progress).
    std::pair<int, int> Saved() const;
    /// Releases the waiting sub-step of the running slot and steps a few frames.
    void Release(const std::string& name, int frames = 5);

    std::vector<std::string> journal;
    std::shared_ptr<World::WorldObjectsService> world;
    World::WorldObjectsArgs* args = nullptr;
    Utils::Tutorial::TutorialFlow* flow = nullptr;
    std::shared_ptr<World::WorldObjectId> runnerId;
    World::WorldObjectIdProvider* runnerIdProvider = nullptr;
    std::vector<FakeStep*> steps;
    std::shared_ptr<Tarnvale::Testing::RecordingTutorialScreenPresenter> presenter =
        std::make_shared<Tarnvale::Testing::RecordingTutorialScreenPresenter>();
    std::shared_ptr<FakeCutscenes> cutscenes = std::make_shared<FakeCutscenes>();
    std::shared_ptr<FakeCheatInfo> cheatInfo = std::make_shared<FakeCheatInfo>();
    std::shared_ptr<Engine::Application> application;
    std::vector<Utils::Tutorial::TutorialStepInfo> starts;
    std::vector<Utils::Tutorial::TutorialStepInfo> ends;

private:
    std::vector<std::shared_ptr<Engine::IDisposable>> _subscriptions;
};

} // namespace Tarnvale::Gameplay::Tutorial::Testing
