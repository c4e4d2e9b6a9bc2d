/*
 * Turns the panel's equipment name and level into a level change, and passes on the rate-us
 * request. The name picks the target: one found in the equipment data goes to the equipment
 * service, any other falls through to the player's weapon. Both values are read at the press, so
 * edits made after Initialize count.
 */
#include "game/cheats/EquipmentsCheat.h"

#include "engine/core/Log.h"
#include "game/cheats/CheatOptions.h"
#include "game/combat/equipment/EquipmentsData.h"
#include "game/combat/equipment/EquipmentsService.h"
#include "game/combat/weapons/WeaponAgent.h"
#include "game/combat/weapons/WeaponFlow.h"
#include "game/player/PlayerFlow.h"
#include "game/services/ratings/IRateUsService.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Project::Cheats {

EquipmentsCheat::EquipmentsCheat(std::shared_ptr<const Gameplay::Combat::EquipmentsData> data,
                                 std::shared_ptr<Gameplay::Combat::EquipmentsService> equipments,
                                 std::shared_ptr<World::WorldObjectsService> world,
                                 std::shared_ptr<Services::Ratings::IRateUsService> rateUs)
    : _data(std::move(data)), _equipments(std::move(equipments)), _world(std::move(world)), _rateUs(std::move(rateUs)) {}

void EquipmentsCheat::Initialize() {
    _options = CheatOptions::Current();
    _subscriptions.Add(_options->EquipmentsChangeRequested, [this] { Change(); });
    _subscriptions.Add(_options->RateUsRequest, [this] { RateUsRequest(); });
}

void EquipmentsCheat::Dispose() { _subscriptions.RemoveAll(); }

void EquipmentsCheat::Change() {
    // A panel value of 3 becomes 2. Nothing is clamped here, so 0 is handed on as -1.
    const int level = _options->EquipmentUpgradeLevel() - 1;
    if (const auto* equipment = _data->GetData(_options->EquipmentName())) {
        _equipments->TryEquipmentLevelChange(*equipment->Id(), level);
        // A known equipment never reaches the weapon branch, whatever the service did with the
        // level.
        return;
    }
    auto* player = _world->FindFirstOrDefault<Gameplay::Player::PlayerFlow>();
    Gameplay::Combat::WeaponAgent* agent = nullptr;
    // TryGet fills agent, so it may be used only after success. Without a player or an agent the
    // press ends silently, as it does below without a weapon.
    if (!player || !player->TryGet(agent))
        return;
    if (Gameplay::Combat::WeaponFlow* weapon = agent->Weapon())
        weapon->SetUpgradeLevelCheat(level);
}

void EquipmentsCheat::RateUsRequest() {
    if (!_rateUs) {
        Engine::Log::Warning("[Cheats] RateUsService is not available");
        return;
    }
    _rateUs->TestShow();
}

} // namespace Tarnvale::Project::Cheats
