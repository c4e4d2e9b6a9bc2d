#include "game/cheats/TargetCheatFlow.h"

#include <glm/vec3.hpp>

#include "engine/async/Awaiters.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/Transform.h"
#include "game/cheats/CheatTutorialConfig.h"
#include "game/combat/equipment/EquipmentsData.h"
#include "game/combat/equipment/EquipmentsService.h"
#include "game/consumables/ConsumableData.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionSource.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/core/services/configs/IConfigsService.h"
#include "game/player/PlayerFlow.h"
#include "game/player/PlayerInteraction.h"
#include "game/presentation/toasts/ToastsService.h"
#include "game/progression/TutorialCheatData.h"
#include "game/world/ConfigIdProvider.h"
#include "game/world/IWeaponAgent.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Project::Cheats {

namespace {
constexpr float kToastHeight = 5.0f;
}

const Engine::FieldList<TargetCheatFlow>& TargetCheatFlow::Fields() {
    static const Engine::FieldList<TargetCheatFlow> fields = Engine::FieldList<TargetCheatFlow>("TargetCheatFlow")
                                                                 .Base(World::WorldObjectFlow::Fields())
                                                                 .Field("_configId", &TargetCheatFlow::_configId)
                                                                 .Field("_color", &TargetCheatFlow::_color);
    return fields;
}

TargetCheatFlow::TargetCheatFlow(const TargetCheatFlow& other) : World::WorldObjectFlow(other), _configId(other._configId), _color(other._color) {}

void TargetCheatFlow::OnCopied(const Engine::CopyMap& map) {
    World::WorldObjectFlow::OnCopied(map);
    _configId = map.MapAs(_configId);
}

void TargetCheatFlow::OnInit() {
    _world = Resolve<World::WorldObjectsService>();
    _consumables = Resolve<Consumables::ConsumablesService>();
    _consumablesData = Resolve<Consumables::ConsumablesData>();
    _toasts = Resolve<Gameplay::Toasts::ToastsService>();
    _equipments = Resolve<Gameplay::Combat::EquipmentsService>();
    _equipmentsData = Resolve<Gameplay::Combat::EquipmentsData>();
    _cheatTutorialConfig = Core::ConfigsServiceExtension::Get<CheatTutorialConfig>(
        *Resolve<Core::IConfigsService>(), _configId ? _configId->Id() : std::string());
}

Engine::Task<> TargetCheatFlow::ApplyCheat(TutorialCheatData& data, Engine::CancellationToken ct) {
    auto world = _world;
    auto hasPlayer = [world] { return world->FindFirstOrDefault<Gameplay::Player::PlayerFlow>() != nullptr; };
    co_await Engine::WaitUntil(hasPlayer, ct);
    for (const auto& row : _cheatTutorialConfig.Rewards)
        Give(row);
    if (_cheatTutorialConfig.TutorialOverride > 0) {
        data.OverideStep = true;
        data.OverrideIndex = _cheatTutorialConfig.TutorialOverride;
    }
    if (_cheatTutorialConfig.SpawnToTarget && data.TargetFlow)
        data.TargetFlow(this);
}

void TargetCheatFlow::Give(const Consumables::RewardAmountConfig& row) {
    const glm::vec3 toastAt = GetTransform()->Position() + glm::vec3(0.0f, kToastHeight, 0.0f);
    const Consumables::TransactionSource source(GetGameObject()->Name(), "Pickup");
    if (_consumables->TryGiveAmount(row, source, 1.0f)) {
        if (const auto* data = _consumablesData->GetData(row.Name)) {
            Gameplay::Toasts::ConsumableToastArgs args;
            args.PersistenceId = data->Id()->GetGuid();
            args.Amount = row.Amount;
            args.WorldPoint = toastAt;
            _toasts->ShowConsumableToast(args);
        }
        return;
    }
    if (_equipments->TryEquipmentLevelChange(row.Name, 0)) {
        const auto* equipment = _equipmentsData->GetData(row.Name);
        if (equipment && !equipment->Levels().empty())
            _toasts->ShowIconToast(equipment->Levels().front().Sprite(), 1, toastAt);
    }
    auto* player = _world->FindFirstOrDefault<Gameplay::Player::PlayerFlow>();
    Gameplay::Player::PlayerInteraction* interaction = nullptr;
    if (player && player->TryGet(interaction))
        if (World::IWeaponAgent* agent = interaction->WeaponAgent())
            agent->TryAddWeapon(row.Name);
}

} // namespace Tarnvale::Project::Cheats
