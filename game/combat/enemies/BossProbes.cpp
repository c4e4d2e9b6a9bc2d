/*
 * Registers two script probes that work out their answers afresh at every call. Both first gather
 * the level's bosses from the world registry and answer nullopt when there are none, which a
 * script can tell apart from false.
 */
#include "game/combat/enemies/BossProbes.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "engine/di/DiContainer.h"
#include "engine/scene/GameObject.h"
#include "game/combat/enemies/EnemyFlow.h"
#include "game/combat/enemies/ExpeditionsBoss.h"
#include "game/combat/weapons/MeleeWeaponAttack.h"
#include "game/combat/weapons/WeaponFlow.h"
#include "game/core/utils/ScriptProbes.h"
#include "game/interaction/cameras/ICameraTargetingService.h"
#include "game/player/input/PlayerInputService.h"
#include "game/presentation/areas/LineAreaView.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Combat {

namespace {
// A null level or one without the registry gives an empty list, so a caller that returns on an
// empty list may use the level unguarded afterwards.
std::vector<ExpeditionsBossWork*> BossesOf(Engine::DiContainer* level) {
    std::vector<ExpeditionsBossWork*> bosses;
    auto world = level ? level->TryResolve<World::WorldObjectsService>() : nullptr;
    if (!world)
        return bosses;
    for (EnemyFlow* enemy : world->GetObjects<EnemyFlow>())
        if (auto* boss = enemy->GetGameObject()->GetComponentInChildren<ExpeditionsBossWork>(true))
            bosses.push_back(boss);
    return bosses;
}
} // namespace

void BossProbes::Register() {
    Utils::ScriptProbes::Register("BossIntro", [](Engine::DiContainer* level) -> std::optional<nlohmann::json> {
        const auto bosses = BossesOf(level);
        if (bosses.empty())
            return std::nullopt;
        auto input = level->TryResolve<Player::PlayerInputService>();
        auto cameras = level->TryResolve<Interaction::ICameraTargetingService>();
        // One boss under the camera is enough, however many there are. A missing camera or input
        // service makes the answer false, not none, because a boss does stand in the level.
        bool onBoss = false;
        for (ExpeditionsBossWork* boss : bosses)
            onBoss = onBoss || (cameras && boss->Flow() && cameras->IsRunningTarget(boss->Flow()->GetTransform()));
        return onBoss && input && input->IsBlocked();
    });
    Utils::ScriptProbes::Register("BossStrip", [](Engine::DiContainer* level) -> std::optional<nlohmann::json> {
        const auto bosses = BossesOf(level);
        if (bosses.empty())
            return std::nullopt;
        for (ExpeditionsBossWork* boss : bosses) {
            // Weapon, attack and strip may each be missing; such a boss is passed over and the
            // next one is tried.
            auto* attack = boss->Weapon() ? boss->Weapon()->Get<MeleeWeaponBossAttack>() : nullptr;
            auto* strip = attack ? attack->LineAreaView() : nullptr;
            if (strip && strip->GetGameObject()->ActiveInHierarchy())
                return true;
        }
        return false;
    });
}

} // namespace Tarnvale::Gameplay::Combat
