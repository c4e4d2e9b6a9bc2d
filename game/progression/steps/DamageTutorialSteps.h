#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/progression/TutorialInfo.h"
#include "game/progression/TutorialStepBase.h"

namespace Engine {
class IResolver;
}
namespace Tarnvale::Gameplay::Combat {
class WeaponAttackTarget;
class WeaponsData;
} // namespace Tarnvale::Gameplay::Combat
namespace Tarnvale::World {
class WorldObjectId;
class WorldObjectIdAsset;
class WorldObjectsService;
} // namespace Tarnvale::World

namespace Tarnvale::Gameplay::Tutorial {

/// The player's shown level (from 1) of a weapon type; 0 when the player owns none of it.
using WeaponTypeLevel = std::function<int(const World::WorldObjectId& weaponTypeId)>;

/// What the combat steps ask of the player's weapons, over the level's player inventory and
/// weapons catalogue. Tests set their own levels.
class StepWeapons {
public:
    void SetWeaponTypeLevel(WeaponTypeLevel level) { _level = std::move(level); }
    void SetWeaponsData(std::shared_ptr<Combat::WeaponsData> weapons) { _weapons = std::move(weapons); }

    /// Fills what tests left unset from the level's container.
    void ResolveWeapons(Engine::IResolver& resolver);
    int LevelOf(const World::WorldObjectId& weaponTypeId) const { return _level ? _level(weaponTypeId) : 0; }
    /// None when the player owns no weapon of the type; otherwise the live attack targets of the
    /// registry, in its order, whose weapon level that weapon reaches.
    std::optional<std::vector<Combat::WeaponAttackTarget*>> GetWeaponAttackTargets(const World::WorldObjectsService& world,
                                                                                  const World::WorldObjectId& weaponTypeId) const;
    /// The first weapon type of the catalogue that the player owns and the object's attack target
    /// accepts; null when none does or the object or its target is missing.
    std::shared_ptr<World::WorldObjectId> GetWeaponTypeIdByWorldObjectId(const World::WorldObjectsService& world,
                                                                         const World::WorldObjectId& id) const;

private:
    WeaponTypeLevel _level;
    std::shared_ptr<Combat::WeaponsData> _weapons;
};

/// One world object's health down to a threshold.
class DamageTutorialStep : public TutorialStepBase {
public:
    TutorialInfo* GetTutorialInfo() override { return &_info; }

    /// Authoring, for objects built by code.
    void SetTarget(std::shared_ptr<World::WorldObjectIdAsset> id, int healthLeft) {
        _worldObjectId = std::move(id);
        _healtLeft = healthLeft;
    }
    TutorialInfo& Info() { return _info; }
    /// The authored object; null when unset.
    const World::WorldObjectId* TargetId() const;

    static const Engine::FieldList<DamageTutorialStep>& Fields();

protected:
    void OnSubStepComplete() override { SendStepEndAnalytics(&_info); }
    std::vector<TutorialSubStep> CreateSubSteps(Engine::CancellationToken ct) override;

private:
    Engine::Task<> DamageWorldObjectAsync(Engine::CancellationToken ct);

    std::shared_ptr<World::WorldObjectIdAsset> _worldObjectId;
    TutorialInfo _info;
    int _healtLeft = 0;
};

/// Any attack target of one weapon type and target level down to a health threshold. With no
/// such target yet (the weapon still below the level) it waits, testing each frame, for one.
class DamageAnyTutorialStep : public TutorialStepBase, public StepWeapons {
public:
    TutorialInfo* GetTutorialInfo() override { return &_info; }

    /// Authoring, for objects built by code.
    void SetTargets(std::shared_ptr<World::WorldObjectIdAsset> weaponTypeId, int upgradeLevel, int healthLeft) {
        _weaponTypeId = std::move(weaponTypeId);
        _upgradeLevel = upgradeLevel;
        _healthLeft = healthLeft;
    }
    TutorialInfo& Info() { return _info; }
    /// The authored weapon type; null when unset.
    const World::WorldObjectId* WeaponTypeId() const;

    static const Engine::FieldList<DamageAnyTutorialStep>& Fields();

protected:
    void OnConstruct(Engine::IResolver& resolver) override { ResolveWeapons(resolver); }
    void OnSubStepComplete() override { SendStepEndAnalytics(&_info); }
    std::vector<TutorialSubStep> CreateSubSteps(Engine::CancellationToken ct) override;

private:
    Engine::Task<> DamageWorldObjectAsync(Engine::CancellationToken ct);
    /// The targets of the type at `_upgradeLevel`, nearest to the player first; none without the weapon.
    std::optional<std::vector<Combat::WeaponAttackTarget*>> Candidates(const Engine::Transform& player) const;

    int _upgradeLevel = 0;
    std::shared_ptr<World::WorldObjectIdAsset> _weaponTypeId;
    TutorialInfo _info;
    int _healthLeft = 0;
};

/// A number of the listed world objects destroyed, one target at a time in the order of their
/// distance when the step starts.
class DamageAnyByIdTutorialStep : public TutorialStepBase, public StepWeapons {
public:
    TutorialInfo* GetTutorialInfo() override { return &_info; }

    /// Authoring, for objects built by code.
    void SetTargets(std::vector<std::shared_ptr<World::WorldObjectIdAsset>> ids, int deadCount) {
        _ids = std::move(ids);
        _deadCount = deadCount;
    }
    TutorialInfo& Info() { return _info; }
    /// The authored list, unset ids included.
    const std::vector<std::shared_ptr<World::WorldObjectIdAsset>>& Ids() const { return _ids; }

    static const Engine::FieldList<DamageAnyByIdTutorialStep>& Fields();

protected:
    void OnConstruct(Engine::IResolver& resolver) override { ResolveWeapons(resolver); }
    void OnSubStepComplete() override { SendStepEndAnalytics(&_info); }
    std::vector<TutorialSubStep> CreateSubSteps(Engine::CancellationToken ct) override;

private:
    Engine::Task<> DamageWorldObjectAsync(Engine::CancellationToken ct);

    std::vector<std::shared_ptr<World::WorldObjectIdAsset>> _ids;
    int _deadCount = 0;
    TutorialInfo _info;
};

} // namespace Tarnvale::Gameplay::Tutorial
