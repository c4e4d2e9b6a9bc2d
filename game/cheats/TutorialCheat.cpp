#include "game/cheats/TutorialCheat.h"

#include "engine/async/Awaiters.h"
#include "engine/async/PlayerLoop.h"
#include "engine/scene/Transform.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "engine/core/Log.h"
#include "game/cheats/CheatOptions.h"
#include "game/cheats/ICheatCutscenes.h"
#include "game/cheats/TargetCheatFlow.h"
#include "game/core/async/CancellationTokenSourceExtension.h"
#include "game/player/PlayerFlow.h"
#include "game/player/PlayerMotion.h"
#include "game/progression/TutorialCheatData.h"
#include "game/progression/TutorialFlow.h"
#include "game/world/ILevelRun.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Project::Cheats {

TutorialCheat::TutorialCheat(std::shared_ptr<World::WorldObjectsService> world, std::shared_ptr<Engine::PlayerLoop> loop,
                             std::shared_ptr<World::ILevelRun> levelRun, std::shared_ptr<ICheatCutscenes> cutscenes,
                             TutorialCheatArgs args)
    : _world(std::move(world)), _loop(std::move(loop)), _levelRun(std::move(levelRun)), _cutscenes(std::move(cutscenes)),
      _args(std::move(args)) {}

void TutorialCheat::Initialize() {
    _options = CheatOptions::Current();
    _subscriptions.Add(_options->TutorialNextRequest, [this] { OnTutorialNextStep(); });
    _subscriptions.Add(_options->TimeScale, [this] { OnTimeScale(); });
    _subscriptions.Add(_options->StartPoint, [this] { CheatPoint(_args.StartId, "StartId"); });
    _subscriptions.Add(_options->FeaturePoint, [this] { CheatPoint(_args.FeatureId, "FeatureId"); });
    _subscriptions.Add(_options->EndPoint, [this] { CheatPoint(_args.EndId, "EndId"); });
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

void TutorialCheat::CheatPoint(const std::shared_ptr<CheatWorldObjectIdAsset>& id, const char* which) {
    if (!id || !id->Id()) {
        Engine::Log::Warning("[Cheats] The level names no cheat point {}", which);
        return;
    }
    CheatPointAsync(id, _cts->Token()).Forget();
}

Engine::Task<> TutorialCheat::CheatPointAsync(std::shared_ptr<CheatWorldObjectIdAsset> id, Engine::CancellationToken ct) {
    if (_cutscenes)
        _cutscenes->CheatCancel();
    auto world = _world;
    TargetCheatFlow* point = nullptr;
    auto found = [world, id, &point] {
        point = world->GetObject<TargetCheatFlow>(*id->Id());
        return point != nullptr;
    };
    co_await Engine::WaitUntil(found, ct);
    TutorialCheatData data;
    data.TargetFlow = [this](World::WorldObjectFlow* target) { TryPlayerRespawn(target); };
    co_await point->ApplyCheat(data, ct);
    Utils::Tutorial::TutorialFlow* runner = nullptr;
    while (!(runner = world->FindFirstOrDefault<Utils::Tutorial::TutorialFlow>()))
        co_await Engine::Delay(CheatPointRunnerSeconds, ct);
    if (data.OverideStep)
        co_await runner->SkipCurrentStep(std::move(data));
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
