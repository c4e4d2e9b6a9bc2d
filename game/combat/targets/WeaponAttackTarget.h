#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/combat/targets/WeaponAttackTargetConfig.h"
#include "game/presentation/audio/SoundId.h"
#include "game/presentation/vfx/VfxId.h"
#include "game/world/IOneTimeWorldObjectView.h"
#include "game/world/WorldObjectComponentBase.h"
#include "game/world/WorldObjectId.h"

namespace Engine {
class BoxCollider;
}
namespace Tarnvale::Consumables {
class ConsumablesData;
class ConsumablesService;
} // namespace Tarnvale::Consumables
namespace Tarnvale::World {
class ConfigIdProvider;
class WorldObjectIdListProvider;
} // namespace Tarnvale::World

namespace Tarnvale::Gameplay::Combat {

class Health;
class IAttackTargetToasts;
class IKnockbackConfig;
class WeaponAttackTargetView;
class WeaponFlow;

/// What makes a world object hittable: the weapon-level gate, the entry of weapon hits (Hit) and
/// of hazards without a weapon (HitFromLevel), and a reward table rolled once per life. The view's
/// state changes pay the rewards in shares ("Weapon" transactions, a fly toast per unit); the
/// last unit of each reward waits for the destruction. Main thread.
class WeaponAttackTarget : public World::WorldObjectComponentBase, public World::IWeaponAttackTarget {
public:
    /// The physics layer of every attack target.
    static constexpr int Layer = 13;

    /// The rolled rewards of one life.
    class Rewards {
    public:
        struct Reward {
            std::string Name;
            /// Units still to be paid.
            int Amount = 0;
            /// The configured amount, whatever the roll gave; it sizes the per-state share.
            int MaxAmount = 0;
        };
        /// A roll from 0 to 99.
        using Roll = std::function<int()>;

        /// A row pays when its roll is below its chance: -1 and 100 always, 0 never.
        Rewards(const std::vector<Consumables::RewardAmountConfig>& config, const Roll& roll);

        const std::vector<Reward>& GetRewards() const { return _rewards; }
        /// The first reward of that name, or null.
        Reward* GetReward(const std::string& rewardName);
        void ChangeAmount(const std::string& rewardName, int amount);

    private:
        std::vector<Reward> _rewards;
    };

    WeaponAttackTarget() = default;
    WeaponAttackTarget(const WeaponAttackTarget& other);

    /// Health above 0 and the player's input not blocked.
    bool CanHit() const;
    bool IsObjectAlive() const;
    /// `weaponLevel` is the shown (1-based) level.
    bool CanDamage(int weaponLevel) const { return weaponLevel >= _config.WeaponLevel; }
    /// A weapon hit. Throws "Can`t hit weapon target <id>" when CanHit is false. A weapon below the
    /// target's level is refused: no damage, the view shows the hint when asked.
    void Hit(WeaponFlow& weapon, int hitIndex, bool showNotEnoughLevelIfNeed, int damageMultiplier, glm::vec3 fromPosition);
    /// A hit by a level object without a weapon (traps, hazards): no gate and no rewards; with a
    /// knockback config the target's Knockback pushes it away from that object; the effect and
    /// the sound play when given.
    void HitFromLevel(World::WorldObjectFlow& worldObjectFlow, float damage,
                      const IKnockbackConfig* knockbackConfig = nullptr, const Vfx::VfxId& vfxId = {},
                      const Audio::SoundId& soundId = {});
    /// The named reward's units still to be paid; 0 when there is none.
    int GetReward(const std::string& rewardName) const;
    /// The reward names in config order, failed rolls included; null before the first Init.
    const std::vector<std::string>* GetRewardNames() const { return _rewards ? &_rewardNames : nullptr; }

    std::string ConfigId() const;
    /// The accepted weapon types; null without a list (then no weapon type matches).
    const std::vector<std::shared_ptr<World::WorldObjectId>>* WeaponTypeIds() const;
    /// Whether `typeId` is among the accepted types.
    bool AcceptsWeaponType(const World::WorldObjectId* typeId) const;
    WeaponAttackTargetView* View() const { return _view; }
    Health* GetHealth() const { return _health; }
    const WeaponAttackTargetConfig& Config() const { return _config; }
    /// The box collider on the target's own object, or null.
    Engine::BoxCollider* Collider() const { return _collider; }

    /// Tests: where reward rolls come from (a uniform 0…99 by default).
    static void SetRollForTesting(Rewards::Roll roll);

    /// Authoring, for objects built by code.
    void SetConfigIdProvider(World::ConfigIdProvider* provider) { _configId = provider; }
    void SetWeaponTypeIds(World::WorldObjectIdListProvider* provider) { _weaponTypeIds = provider; }
    void SetView(WeaponAttackTargetView* view) { _view = view; }
    void SetHealth(Health* health) { _health = health; }

    static const Engine::FieldList<WeaponAttackTarget>& Fields();

protected:
    /// Throws "Can not resolve ID = <id>" for a missing config record. A reward the consumables
    /// catalogue lacks is reported (object, config id, name) and pays nothing.
    void OnInit() override;
    void OnRun() override;
    void OnStop() override;

private:
    void GiveRewards(WeaponFlow* weapon);
    void GiveAmount(const std::string& rewardName, int amount);

    World::ConfigIdProvider* _configId = nullptr;
    World::WorldObjectIdListProvider* _weaponTypeIds = nullptr;
    WeaponAttackTargetView* _view = nullptr;
    Health* _health = nullptr;
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
    std::shared_ptr<Consumables::ConsumablesService> _consumables;
    std::shared_ptr<const Consumables::ConsumablesData> _consumablesData;
    std::shared_ptr<IAttackTargetToasts> _toasts;
    std::function<bool()> _isInputBlocked;
    WeaponAttackTargetConfig _config;
    Engine::BoxCollider* _collider = nullptr;
    std::unique_ptr<Rewards> _rewards;
    std::vector<std::string> _rewardNames;
};

} // namespace Tarnvale::Gameplay::Combat
