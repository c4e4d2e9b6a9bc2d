#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "game/world/IWeaponAgent.h"
#include "game/world/WorldObjectId.h"

namespace Engine {
class Transform;
}
namespace Tarnvale::World {
class WorldObjectFlow;
}

namespace Tarnvale::Gameplay::Combat {

class WeaponAttackTarget;
class WeaponAttackTargetView;

/// Whoever carries weapons: the player's WeaponAgent, and enemies' works. Weapons call back into
/// it to play the hit animation, to turn toward their target and to learn where attacks start.
class IWeaponAgent : public World::IWeaponAgent {
public:
    /// The id of the owner's world object.
    virtual std::shared_ptr<const World::WorldObjectId> GetId() const = 0;
    virtual Engine::Transform* Transform() const = 0;
    /// The origin of melee and thrown attacks.
    virtual Engine::Transform* AttackAnchor() const = 0;
    virtual Engine::Transform* RangeAttackAnchor() const = 0;
    virtual World::WorldObjectFlow* GetFlow() const = 0;
    /// Slot 0 holds the equipped weapon's view.
    virtual Engine::Transform* GetSlot(int index) const = 0;
    /// Starts (or keeps playing) the attack animation, optionally turning toward the first target.
    virtual void PlayWeaponHit(const std::vector<WeaponAttackTarget*>& targets, float rotationSpeed, bool rotateToTarget) = 0;
    virtual void ClearWeaponHit() = 0;
    /// One value per hit event of the attack animation.
    virtual Engine::Observable<Engine::Unit> OnWeaponHitAsObservable() const = 0;
    virtual Engine::Observable<Engine::Unit> OnWeaponHitEndAsObservable() const = 0;
    /// The owner's own target, never attacked by its own weapons.
    virtual WeaponAttackTarget* SelfAttackTarget() const = 0;
    virtual bool IsMoving() const = 0;
    virtual bool TryAddWeapon(const std::string& weaponName) = 0;
    virtual bool TryAddWeapon(const World::WorldObjectId& weaponId) = 0;
    /// The owner's own hit-reaction view.
    virtual WeaponAttackTargetView* GetWeaponAttackTargetView() const = 0;
};

} // namespace Tarnvale::Gameplay::Combat
