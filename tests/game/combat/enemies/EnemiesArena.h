#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshWorld.h"
#include "game/combat/CombatRegistration.h"
#include "game/combat/creatures/CreatureId.h"
#include "game/combat/creatures/CreatureMotion.h"
#include "game/combat/creatures/CreaturesPool.h"
#include "game/combat/creatures/EnemyAnimations.h"
#include "game/combat/creatures/EnemyAnimatorProvider.h"
#include "game/combat/creatures/EnemySkinView.h"
#include "game/combat/creatures/EnemySkinsPool.h"
#include "game/combat/creatures/EnemyView.h"
#include "game/combat/creatures/IEnemyIndicators.h"
#include "game/combat/enemies/EnemyFlow.h"
#include "game/combat/enemies/EnemyWork.h"
#include "game/combat/health/Die.h"
#include "game/combat/health/Health.h"
#include "game/combat/upgrades/UpgradeFlow.h"
#include "game/combat/weapons/MeleeWeaponAttack.h"
#include "game/combat/weapons/WeaponAgent.h"
#include "game/combat/weapons/WeaponFlow.h"
#include "game/combat/weapons/WeaponsData.h"
#include "game/combat/weapons/WeaponsFactory.h"
#include "game/consumables/ConsumablesService.h"
#include "game/persistence/SharedPersistenceService.h"
#include "tests/game/combat/CombatFixture.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace Tarnvale::Gameplay::Combat::Testing {

class NoIndicators : public IEnemyIndicators {
public:
    Handle AddEnemy(const Core::ScriptableId&, Engine::Transform*) override { return None; }
    void SetIcon(Handle, const std::string&) override {}
    void Remove(Handle) override {}
};

/// The player's level (60 fps, physics, the player's input, cameras and storage) on a walkable
/// ground x, z -30..30 with a raised floor x 20..24, z -2..2 (top at y = 2); the Claws weapon (three
/// records, a melee sector), the Pistol in the level's catalogue (one record: radius 7, a gun of
/// one target) and the Crawler config (speed 3, search 8, stop 1.5, follow 20,
/// health 40, weapon level 1); enemies and the player built by code.
class EnemiesArena : public ::testing::Test, public Player::Testing::PlayerLevel {
protected:
    EnemiesArena();
    ~EnemiesArena() override;

    struct Enemy {
        EnemyFlow* flow = nullptr;
        EnemyWork* work = nullptr;
        Health* health = nullptr;
        EnemyAnimations* animations = nullptr;
        Engine::Transform* home = nullptr;
    };

    /// A Crawler at `at` whose home is `home` (default: where it stands, facing +Z), with one
    /// EnemyWork of the Claws (or `work` in its place); added and run.
    using Works = std::function<void(EnemyFlow& flow, Engine::GameObject* object)>;
    Enemy MakeEnemy(const std::string& name, glm::vec3 at, const Works& works = {}, bool run = true);
    /// The enemy's object before its init, for spawner templates.
    Engine::GameObject* MakeEnemyObject(const std::string& name, Engine::GameObject* parent, std::shared_ptr<World::WorldObjectId> id);
    /// The running player at `at` with a weapon carrier owning nothing.
    Player::PlayerFlow* MakePlayer(glm::vec3 at);
    void MovePlayer(glm::vec3 to);
    /// An upgrade object for weapon `id` with config `configId`, added.
    void AddUpgrade(const std::string& name, const std::shared_ptr<World::WorldObjectId>& id, const std::string& configId);
    glm::vec3 PositionOf(const Enemy& enemy) const { return enemy.flow->GetTransform()->Position(); }
    /// Frames of 1/60 s until `condition` or `seconds` have passed; true when it held.
    template <typename Condition>
    bool StepUntil(Condition condition, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f) + 1; ++i) {
            if (condition())
                return true;
            loop.Step(1);
        }
        return condition();
    }
    void StepSeconds(float seconds) { loop.Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    std::shared_ptr<Persistence::LocalPersistenceStorageService> sharedStorage;
    std::shared_ptr<Persistence::SharedPersistenceService> shared;
    std::shared_ptr<Consumables::ConsumablesService> consumables;
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<Engine::RecordingHaptics> haptics = std::make_shared<Engine::RecordingHaptics>();
    std::shared_ptr<Core::VibrationService> vibration;
    Engine::ComponentTypeRegistry combatComponents;
    Engine::AssetTypeRegistry combatAssets;
    std::shared_ptr<Engine::NavMeshWorld> navMesh = std::make_shared<Engine::NavMeshWorld>();
    std::shared_ptr<EnemySkinId> skinId = std::make_shared<EnemySkinId>(Core::Guid::NewGuid());
    std::shared_ptr<World::WorldObjectId> clawsId = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
    std::shared_ptr<World::WorldObjectId> bladeType = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
    std::shared_ptr<World::WorldObjectId> pistolId = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
    std::shared_ptr<World::WorldObjectId> gunType = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
    World::WorldObjectId* spawnerId = nullptr;
    std::shared_ptr<World::WorldObjectId> spawner = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
    CreaturesPool* creatures = nullptr;
    WeaponsPool* weapons = nullptr;
    Engine::GameObject* clawsTemplate = nullptr;
    Player::PlayerFlow* player = nullptr;
};

} // namespace Tarnvale::Gameplay::Combat::Testing
