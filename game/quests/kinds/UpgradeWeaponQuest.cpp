#include "game/quests/kinds/UpgradeWeaponQuest.h"

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Resolver.h"
#include "engine/reflect/FieldList.h"
#include "game/buildings/upgrade/UpgradeBuildingFlow.h"
#include "game/combat/upgrades/UpgradeFlow.h"
#include "game/core/async/CancellationTokenSourceExtension.h"
#include "game/progression/ITutorialScreenPresenter.h"
#include "game/quests/QuestsService.h"
#include "game/quests/kinds/QuestTargets.h"
#include "game/world/WorldObjectIdCodec.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Quests {

const Engine::FieldList<UpgradeWeaponQuest>& UpgradeWeaponQuest::Fields() {
    static const Engine::FieldList<UpgradeWeaponQuest> fields =
        Engine::FieldList<UpgradeWeaponQuest>("UpgradeWeaponQuest").Field("_weaponTypeId", &UpgradeWeaponQuest::_weaponTypeId);
    return fields;
}

UpgradeWeaponQuest::~UpgradeWeaponQuest() { Utils::CancellationTokenSourceExtension::CancelThenDispose(_cts); }

void UpgradeWeaponQuest::Construct(std::shared_ptr<World::WorldObjectsService> world, std::shared_ptr<QuestsService> questsService,
                                   std::shared_ptr<Tutorial::ITutorialScreenPresenter> tutorialScreenPresenter) {
    _world = std::move(world);
    _questsService = std::move(questsService);
    _tutorialScreenPresenter = std::move(tutorialScreenPresenter);
}

void UpgradeWeaponQuest::OnResolve(Engine::IResolver& resolver) {
    Construct(resolver.TryResolve<World::WorldObjectsService>(), resolver.TryResolve<QuestsService>(),
              resolver.TryResolve<Tutorial::ITutorialScreenPresenter>());
}

Combat::UpgradeFlow* UpgradeWeaponQuest::GetUpgradeFlow() const {
    return _world && _weaponTypeId ? QuestTargets::GetPlayerUpgradeFlow(*_world, *_weaponTypeId) : nullptr;
}

void UpgradeWeaponQuest::OnRun(const QuestId& id) {
    if (!_questsService)
        return;
    _cts = std::make_unique<Engine::CancellationTokenSource>();
    RunAsync(id, _cts->Token()).Forget();
}

Engine::Task<> UpgradeWeaponQuest::RunAsync(const QuestId& id, Engine::CancellationToken ct) {
    try {
        co_await Engine::WaitUntil([this] { return GetUpgradeFlow() != nullptr; }, ct);
    } catch (const Engine::OperationCanceledException&) {
        co_return;
    }
    Combat::UpgradeFlow* flow = GetUpgradeFlow();
    _weaponLevel = flow->StoredLevelProperty().Value();
    _disposables = std::make_shared<Engine::CompositeDisposable>();
    const QuestId* quest = &id;
    _disposables->Add(flow->StoredLevelProperty().AsObservable().Subscribe([this, quest](const int& level) {
        if (level <= _weaponLevel)
            return;
        _weaponLevel = level;
        _questsService->GiveQuestProgress(*quest);
    }));
}

void UpgradeWeaponQuest::OnClear() {
    Utils::CancellationTokenSourceExtension::CancelThenDispose(_cts);
    _cts.reset();
    if (_disposables)
        _disposables->Dispose();
    _disposables.reset();
}

void UpgradeWeaponQuest::OnClickGo() {
    if (!_world || !_weaponTypeId || !_tutorialScreenPresenter)
        return;
    const auto weaponId = QuestTargets::GetPlayerWeaponId(*_world, *_weaponTypeId);
    if (!weaponId)
        return;
    for (auto* building : _world->GetObjects<Buildings::UpgradeBuildingFlow>()) {
        const auto buildingWeapon = building->WeaponId();
        if (buildingWeapon && buildingWeapon->Equals(*weaponId)) {
            _tutorialScreenPresenter->FocusTarget(building->GetTransform());
            return;
        }
    }
}

} // namespace Tarnvale::Gameplay::Quests
