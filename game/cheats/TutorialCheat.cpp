#include "game/cheats/TutorialCheat.h"

#include "engine/async/Awaiters.h"
#include "engine/async/PlayerLoop.h"
#include "engine/scene/Transform.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/cheats/CheatOptions.h"
#include "game/core/async/CancellationTokenSourceExtension.h"
#include "game/player/PlayerFlow.h"
#include "game/player/PlayerMotion.h"
#include "game/progression/TutorialCheatData.h"
#include "game/progression/TutorialFlow.h"
#include "game/world/ILevelRun.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Project::Cheats {

TutorialCheat::TutorialCheat(std::shared_ptr<World::WorldObjectsService> world, std::shared_ptr<Engine::PlayerLoop> loop,
                             std::shared_ptr<World::ILevelRun> levelRun)
    : _world(std::move(world)), _loop(std::move(loop)), _levelRun(std::move(levelRun)) {}

void TutorialCheat::Initialize() {
    _options = CheatOptions::Current();
    _subscriptions.Add(_options->TutorialNextRequest, [this] { OnTutorialNextStep(); });
    _subscriptions.Add(_options->TimeScale, [this] { OnTimeScale(); });
    _subscriptions.Add(_options->TutorialPrevRequest, [this] { OnTutorialPrevStep(); });
    _subscriptions.Add(_options->TutorialChangeRequest, [this] { OnTutorialChange(); });
    _subscriptions.Add(_options->TutorialUnlockAll, [this] { UnlockAll(); });
    // The search must not outlive the level whose registry it reads.
    _cts = std::make_unique<Engine::CancellationTokenSource>(Engine::CancellationTokenSource::CreateLinkedTokenSource(
        _levelRun ? _levelRun->LevelToken() : Engine::CancellationToken(), Engine::CancellationToken()));
    FindRunnerAsync(_cts->Token()).Forget();
}

void TutorialCheat::Dispose() {
    _subscriptions.RemoveAll();
    Utils::CancellationTokenSourceExtension::CancelThenDispose(_cts);
}

bool TutorialCheat::IsTutorialInfoEnabled() const {
    return (_options ? _options : CheatOptions::Current())->TutorialInfoEnable();
}

Engine::Task<> TutorialCheat::FindRunnerAsync(Engine::CancellationToken ct) {
    while (!_tutorialFlow) {
        _tutorialFlow = _world->FindFirstOrDefault<Utils::Tutorial::TutorialFlow>();
        if (_tutorialFlow)
            co_return;
        co_await Engine::Delay(RunnerSearchSeconds, ct);
    }
}

void TutorialCheat::Skip(bool previous, bool overrideStep) {
    if (!_tutorialFlow)
        return;
    TutorialCheatData data;
    data.Previouse = previous;
    data.OverideStep = overrideStep;
    if (overrideStep)
        data.OverrideIndex = _options->Tutorial();
    data.NextTutorial = [this](World::WorldObjectFlow* target) { TryPlayerRespawn(target); };
    _tutorialFlow->SkipCurrentStep(std::move(data)).Forget();
}

void TutorialCheat::OnTutorialNextStep() { Skip(false, false); }
void TutorialCheat::OnTutorialPrevStep() { Skip(true, false); }
void TutorialCheat::OnTutorialChange() { Skip(false, true); }

void TutorialCheat::UnlockAll() {
    for (auto* building : _world->GetObjects<Gameplay::Buildings::UnlockBuildingFlow>())
        building->SetState(Gameplay::Buildings::UnlockBuildingStates::Unlocked);
}

void TutorialCheat::OnTimeScale() {
    _loop->SetTimeScale(_scaleTime ? 1.0f : SlowTimeScale);
    _scaleTime = !_scaleTime;
}

void TutorialCheat::TryPlayerRespawn(World::WorldObjectFlow* target) {
    if (!target)
        return;
    auto* player = _world->FindFirstOrDefault<Gameplay::Player::PlayerFlow>();
    if (!player || !player->Motion())
        return;
    const Engine::Transform* at = target->GetTransform();
    player->Motion()->Teleport(at->Position(), player->GetTransform()->Rotation());
}

} // namespace Tarnvale::Project::Cheats
