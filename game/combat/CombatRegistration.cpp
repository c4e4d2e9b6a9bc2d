#include "game/combat/CombatRegistration.h"

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/reflect/FieldList.h"
#include "game/combat/creatures/EnemyAnimations.h"
#include "game/combat/creatures/EnemyAnimatorProvider.h"
#include "game/combat/creatures/CreatureId.h"
#include "game/combat/creatures/CreatureMotion.h"
#include "game/combat/creatures/CreaturesData.h"
#include "game/combat/creatures/CreaturesPool.h"
#include "game/combat/creatures/EnemySkinId.h"
#include "game/combat/creatures/EnemySkinIdCodec.h"
#include "game/combat/creatures/EnemySkinIdConfigProvider.h"
#include "game/combat/creatures/EnemySkinView.h"
#include "game/combat/creatures/EnemySkinsPool.h"
#include "game/combat/creatures/EnemyView.h"
#include "game/combat/creatures/NavigationInstaller.h"
#include "game/combat/enemies/BossProbes.h"
#include "game/combat/enemies/EnemyProbes.h"
#include "game/combat/enemies/EnemyFlow.h"
#include "game/combat/enemies/EnemySpawner.h"
#include "game/combat/enemies/EnemySpawnerFlow.h"
#include "game/combat/enemies/EnemyWork.h"
#include "game/combat/enemies/ExpeditionsBoss.h"
#include "game/combat/health/Die.h"
#include "game/combat/health/DropPickupableOnDeath.h"
#include "game/combat/health/EnemySimpleDie.h"
#include "game/combat/health/PlayerDie.h"
#include "game/combat/health/Recover.h"
#include "game/combat/health/WorldObjectDie.h"
#include "game/combat/traps/HazardProbes.h"
#include "game/combat/traps/MoveObjectComponent.h"
#include "game/combat/traps/SawObjectFlow.h"
#include "game/combat/traps/SpikeTrapFlow.h"
#include "game/combat/traps/TrapObjectAnimationView.h"
#include "game/combat/traps/TrapObjectFlow.h"
#include "game/combat/traps/TrapObjectVfxView.h"
#include "game/combat/weapons/CleanerVisual.h"
#include "game/combat/weapons/RangeWeaponAttack.h"
#include "game/combat/weapons/VacuumCleanerSuction.h"
#include "game/combat/equipment/EquipmentId.h"
#include "game/combat/equipment/EquipmentsData.h"
#include "game/combat/equipment/EquipmentsInstaller.h"
#include "game/combat/inventory/PlayerInventoryInstaller.h"
#include "game/combat/health/Health.h"
#include "game/combat/health/PlayerHealth.h"
#include "game/combat/survivors/SurvivorAnimations.h"
#include "game/combat/survivors/SurvivorAnimatorProvider.h"
#include "game/combat/survivors/SurvivorBuildingPlace.h"
#include "game/combat/survivors/SurvivorDialogue.h"
#include "game/combat/survivors/SurvivorFlow.h"
#include "game/combat/survivors/SurvivorInteractable.h"
#include "game/combat/survivors/SurvivorProbes.h"
#include "game/combat/survivors/SurvivorSkinView.h"
#include "game/combat/survivors/SurvivorSkinsPool.h"
#include "game/combat/survivors/SurvivorUnlock.h"
#include "game/combat/survivors/SurvivorView.h"
#include "game/combat/survivors/SurvivorsData.h"
#include "game/combat/knockback/Knockback.h"
#include "game/combat/targets/WeaponAttackTarget.h"
#include "game/combat/targets/WeaponAttackTargetAcidView.h"
#include "game/combat/targets/WeaponAttackTargetView.h"
#include "game/combat/upgrades/UpgradeFlow.h"
#include "game/combat/weapons/MeleeWeaponAttack.h"
#include "game/combat/weapons/WeaponAgent.h"
#include "game/combat/weapons/WeaponAttackAnimations.h"
#include "game/combat/weapons/WeaponFlow.h"
#include "game/combat/weapons/WeaponView.h"
#include "game/combat/weapons/WeaponsData.h"
#include "game/combat/weapons/WeaponsFactory.h"
#include "game/combat/weapons/WeaponsInstaller.h"
#include "game/core/pools/KeyedTemplatePoolsFields.h"
#include "game/world/WorldObjectIdCodec.h"
#include "game/world/pools/GameplayPoolsService.h"

namespace Tarnvale::Gameplay::Combat {

void RegisterCombatTypes(Engine::ComponentTypeRegistry& components, Engine::AssetTypeRegistry& assets) {
    // The level's pools know the creature and skin pools by these keys.
    World::GameplayPoolsService::SetKeyType<CreatureId>(World::KeyedPoolSlot::Creatures);
    World::GameplayPoolsService::SetKeyType<EnemySkinId>(World::KeyedPoolSlot::EnemySkins);
    components.RegisterOnce<UpgradeFlow>("UpgradeFlow");
    components.RegisterOnce<Health>("Health");
    components.RegisterOnce<PlayerHealth>("PlayerHealth");
    components.RegisterOnce<EquipmentsInstaller>("EquipmentsInstaller");
    components.RegisterOnce<PlayerInventoryInstaller>("PlayerInventoryInstaller");
    components.RegisterOnce<NavigationInstaller>("NavigationInstaller");
    components.RegisterOnce<EnemyFlow>("EnemyFlow");
    components.RegisterOnce<CreatureMotion>("CreatureMotion");
    components.RegisterOnce<Die>("Die");
    components.RegisterOnce<EnemySimpleDie>("EnemySimpleDie");
    components.RegisterOnce<WorldObjectDie>("WorldObjectDie");
    components.RegisterOnce<WorldObjectDieVfx>("WorldObjectDieVfx");
    components.RegisterOnce<PlayerDie>("PlayerDie");
    components.RegisterOnce<DropPickupableOnDeath>("DropPickupableOnDeath");
    components.RegisterOnce<Recover>("Recover");
    components.RegisterOnce<Knockback>("Knockback");
    components.RegisterOnce<TrapObjectFlow>("TrapObjectFlow");
    components.RegisterOnce<TrapObjectAnimationView>("TrapObjectAnimationView");
    components.RegisterOnce<TrapObjectVfxView>("TrapObjectVfxView");
    components.RegisterOnce<SpikeTrapFlow>("SpikeTrapFlow");
    components.RegisterOnce<SawObjectFlow>("SawObjectFlow");
    components.RegisterOnce<MoveObjectComponent>("MoveObjectComponent");
    components.RegisterOnce<EnemyWork>("EnemyWork");
    components.RegisterOnce<ExpeditionsBossWork>("ExpeditionsBossWork");
    components.RegisterOnce<ExpeditionsBossAnimations>("ExpeditionsBossAnimations");
    components.RegisterOnce<EnemySpawnerFlow>("EnemySpawnerFlow");
    components.RegisterOnce<EnemySpawner>("EnemySpawner");
    components.RegisterOnce<EnemySpawnerWithUnlock>("EnemySpawnerWithUnlock");
    components.RegisterOnce<RangeWeaponAttack>("RangeWeaponAttack");
    components.RegisterOnce<VacuumCleanerSuction>("VacuumCleanerSuction");
    components.RegisterOnce<CleanerVisual>("CleanerVisual");
    components.RegisterOnce<RangeThrowingWeaponAttack>("RangeThrowingWeaponAttack");
    components.RegisterOnce<EnemyAnimations>("EnemyAnimations");
    components.RegisterOnce<EnemyAnimatorProvider>("EnemyAnimatorProvider");
    components.RegisterOnce<EnemySkinView>("EnemySkinView");
    components.RegisterOnce<EnemyView>("EnemyView");
    components.RegisterOnce<CreaturesPool>("CreaturesPool");
    components.RegisterOnce<EnemySkinsPool>("EnemySkinsPool");
    components.RegisterOnce<EnemySkinIdConfigProvider>("EnemySkinIdConfigProvider");
    components.RegisterOnce<EnemySkinIdListProvider>("EnemySkinIdListProvider");
    components.RegisterOnce<WeaponFlow>("WeaponFlow");
    components.RegisterOnce<WeaponView>("WeaponView");
    components.RegisterOnce<WeaponAttackAnimations>("WeaponAttackAnimations");
    components.RegisterOnce<MeleeWeaponAttack>("MeleeWeaponAttack");
    components.RegisterOnce<WeaponAgent>("WeaponAgent");
    components.RegisterOnce<WeaponsPool>("WeaponsPool");
    components.RegisterOnce<WeaponsInstaller>("WeaponsInstaller");
    components.RegisterOnce<MeleeWeaponBossAttack>("MeleeWeaponBossAttack");
    components.RegisterOnce<WeaponAttackTarget>("WeaponAttackTarget");
    components.RegisterOnce<WeaponAttackTargetView>("WeaponAttackTargetView");
    components.RegisterOnce<WeaponAttackTargetAcidView>("WeaponAttackTargetAcidView");
    SurvivorProbes::Register();
    HazardProbes::Register();
    BossProbes::Register();
    EnemyProbes::Register();
    components.RegisterOnce<SurvivorFlow>("SurvivorFlow");
    components.RegisterOnce<SurvivorUnlock>("SurvivorUnlock");
    components.RegisterOnce<SurvivorInteractable>("SurvivorInteractable");
    components.RegisterOnce<SurvivorDialogue>("SurvivorDialogue");
    components.RegisterOnce<SurvivorView>("SurvivorView");
    components.RegisterOnce<SurvivorAnimations>("SurvivorAnimations");
    components.RegisterOnce<SurvivorAnimatorProvider>("SurvivorAnimatorProvider");
    components.RegisterOnce<SurvivorSkinView>("SurvivorSkinView");
    components.RegisterOnce<SurvivorSkinsPool>("SurvivorSkinsPool");
    components.RegisterOnce<SurvivorBuildingPlace>("SurvivorBuildingPlace");

    assets.RegisterOnce<EquipmentIdAsset>(EquipmentIdAsset::kAssetTypeName);
    assets.RegisterOnce<EquipmentsData>(EquipmentsData::kAssetTypeName);
    assets.RegisterOnce<CreatureIdAsset>(CreatureIdAsset::kAssetTypeName);
    assets.RegisterOnce<EnemySkinIdAsset>(EnemySkinIdAsset::kAssetTypeName);
    assets.RegisterOnce<CreaturesData>(CreaturesData::kAssetTypeName);
    assets.RegisterOnce<WeaponsData>(WeaponsData::kAssetTypeName);
    assets.RegisterOnce<SurvivorsData>(SurvivorsData::kAssetTypeName);
}

} // namespace Tarnvale::Gameplay::Combat
