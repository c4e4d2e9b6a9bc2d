/*
 * Builds a tutorial flow in a small test world and the scripted steps that run in it. The
 * constructor binds the fakes, creates the world service, the flow and a player, and records each
 * step start and end. A test then adds steps with Chain, may store a saved position with Save, and
 * calls Start, which initialises and runs the world and steps the loop. Release lets a waiting
 * sub-step go on, and Saved reads back what was stored.
 */
#include "tests/game/progression/ProgressionFixture.h"

#include <stdexcept>

#include "engine/platform/Application.h"
#include "game/consumables/ConsumablesData.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/world/WorldObjectIdProvider.h"

namespace Tarnvale::Gameplay::Tutorial::Testing {

std::vector<TutorialSubStep> FakeStep::CreateSubSteps(Engine::CancellationToken ct) {
    if (cancelOnCreate)
        throw Engine::OperationCanceledException("cancelled elsewhere");
    // Counted after the cancel check, so a creation that throws is not a run. The number goes into
    // the written entries: "sub0#2" is the first sub-step of the second run, if the count starts
    // at 0.
    ++_runs;
    std::vector<TutorialSubStep> list;
    for (size_t i = 0; i < _subs.size(); ++i)
        list.push_back([this, i, run = _runs, ct] { return SubAsync(i, run, ct); });
    return list;
}

Engine::Task<> FakeStep::SubAsync(size_t index, int run, Engine::CancellationToken ct) {
    Write("sub" + std::to_string(index) + "#" + std::to_string(run));
    // Only the first sub-step sends this, so a run reports its start once however many sub-steps
    // it has.
    if (index == 0)
        SendStepStartAnalytics(GetTutorialInfo());
    switch (_subs[index]) {
    case Sub::Done:
        break;
    case Sub::Wait: {
        // Cleared on entry, so a release given before the sub-step gets here does not count, and
        // two waits in a row need two releases.
        release = false;
        auto released = [this] { return release; };
        co_await Engine::WaitUntil(released, ct);
        break;
    }
    case Sub::OwnCancel:
        // A cancellation thrown while ct itself may not be cancelled, unlike one that comes out of
        // the wait above.
        throw Engine::OperationCanceledException("the sub-step's own");
    case Sub::Fail:
        throw std::runtime_error("broken sub-step");
    }
}

ProgressionFixture::ProgressionFixture() {
    args = root->AddComponent<World::WorldObjectsArgs>();
    args->SetRoot(root->GetTransform());
    application = std::make_shared<Engine::Application>();
    application->SetIsDebugBuild(true);
    container->Bind<Engine::Application>().FromInstance(application);
    container->Bind<IStartCutscenes>().FromInstance(std::static_pointer_cast<IStartCutscenes>(cutscenes));
    container->Bind<ITutorialScreenPresenter>().FromInstance(std::static_pointer_cast<ITutorialScreenPresenter>(presenter));
    // Made after the bindings, because it is handed the container that has to supply them.
    world = std::make_shared<World::WorldObjectsService>(args, *container);

    auto* runner = root->CreateChild("Tutorial");
    runnerIdProvider = runner->AddComponent<World::WorldObjectIdProvider>();
    // Save and Saved find the stored state under this id, the one the flow's provider carries.
    runnerId = World::WorldObjectId::CreateWorldObjectWithGuid(*Core::Guid::TryParse("a3c7e9150b2d4f6a8c1e3b5d7f9a2c99"));
    runnerIdProvider->SetId(runnerId);
    flow = runner->AddComponent<Utils::Tutorial::TutorialFlow>();
    flow->SetIdProvider(runnerIdProvider);
    flow->SetStartDelay(0.0f);
    _subscriptions.push_back(flow->OnTutorialStepStartAsObservable().Subscribe(
        [this](const Utils::Tutorial::TutorialStepInfo& info) { starts.push_back(info); }));
    _subscriptions.push_back(flow->OnTutorialStepEndAsObservable().Subscribe(
        [this](const Utils::Tutorial::TutorialStepInfo& info) { ends.push_back(info); }));

    auto* player = root->CreateChild("Player");
    auto* playerId = player->AddComponent<World::WorldObjectIdProvider>();
    playerId->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
    player->AddComponent<FakePlayer>()->SetIdProvider(playerId);
}

ProgressionFixture::~ProgressionFixture() {
    // The subscriptions end first, so the teardown adds nothing to starts or ends. The two frames
    // after the world's Dispose let work that finishes on a later frame do so while the members
    // still exist.
    for (auto& subscription : _subscriptions)
        subscription->Dispose();
    world->Dispose();
    loop.Step(2);
}

void ProgressionFixture::Chain(const std::vector<SlotRow>& rows) {
    auto data = CatalogueOf(*consumables);
    // Starts from the steps the flow already has, so a second call appends to the chain and does
    // not replace it.
    std::vector<Utils::Tutorial::TutorialStepContext*> slots = flow->Steps();
    for (const auto& row : rows) {
        auto* object = flow->GetGameObject()->CreateChild(row.name);
        auto* step = object->AddComponent<FakeStep>(&journal, row.subs);
        step->info.UpdateTaskText({Localization::DynamicLocalizationBinding(), row.name});
        if (row.id)
            step->SetIdProvider(runnerIdProvider);
        step->Construct(level, presenter, nullptr, nullptr, nullptr, nullptr, nullptr, world, data, consumables, nullptr,
                        nullptr, nullptr, nullptr, nullptr, cheatInfo, nullptr);
        auto* slot = object->AddComponent<Utils::Tutorial::TutorialStepContext>();
        slot->Construct(step);
        slots.push_back(slot);
        steps.push_back(step);
    }
    flow->SetSteps(slots);
}

void ProgressionFixture::Save(int step, int progress) {
    // Creates the component if the runner has none yet; call this before Start if the flow is to
    // begin from the saved position.
    auto state = Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::TutorialPersistentComponent>(*level,
                                                                                                                      *runnerId);
    state->SetStep(step);
    state->SetProgress(progress);
}

void ProgressionFixture::Init() { world->Init(); }

void ProgressionFixture::Start(int frames) {
    // Start calls Init itself, so a test uses either this or Init alone, not one after the other.
    Init();
    world->Run();
    loop.Step(frames);
}

FakeStep* ProgressionFixture::StepNamed(const std::string& name) const {
    for (auto* step : steps)
        if (step->GetGameObject()->Name() == name)
            return step;
    // An unknown name gives null; with repeated names the step added first is found.
    return nullptr;
}

std::pair<int, int> ProgressionFixture::Saved() const {
    std::shared_ptr<Persistence::TutorialPersistentComponent> state;
    if (!Persistence::PersistenceServiceExtension::TryGetComponent(*level, *runnerId, state))
        return {-1, -1};
    return {state->Step(), state->Progress()};
}

void ProgressionFixture::Release(const std::string& name, int frames) {
    // The name must be one given to Chain, since the result is used without a null check. The wait
    // sees the flag only when the loop is stepped, hence the frames afterwards.
    StepNamed(name)->release = true;
    loop.Step(frames);
}

} // namespace Tarnvale::Gameplay::Tutorial::Testing
