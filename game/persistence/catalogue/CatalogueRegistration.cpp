/*
 * Fills a component registry with the catalogue's saved classes, tying each C++ type to its class
 * name as text. The type goes in as a template argument and the text as a plain string, so the
 * compiler does not check that the two agree. The save name is derived from that text by dropping
 * the "PersistentComponent" ending, which makes the strings part of the save format:
 * "DoorPersistentComponent" is saved as "Door".
 */
#include "game/persistence/catalogue/CatalogueRegistration.h"

#include "game/persistence/PersistentComponentRegistry.inl"
#include "game/persistence/ReactiveValuePersistentComponentFields.h"
#include "game/persistence/catalogue/BoosterPersistentComponents.h"
#include "game/persistence/catalogue/BuildingPersistentComponents.h"
#include "game/persistence/catalogue/CombatPersistentComponents.h"
#include "game/persistence/catalogue/ConsumableAmountByNamePersistentComponent.h"
#include "game/persistence/catalogue/ConsumableAmountPersistentComponent.h"
#include "game/persistence/catalogue/ExpeditionPersistentComponents.h"
#include "game/persistence/catalogue/LiveopsInAppOfferPersistentComponent.h"
#include "game/persistence/catalogue/ProgressionPersistentComponents.h"
#include "game/persistence/catalogue/QuestPersistentComponents.h"
#include "game/persistence/catalogue/ResourcePersistentComponents.h"
#include "game/persistence/catalogue/ServicePersistentComponents.h"
#include "game/persistence/catalogue/ShopHardCurrencyPurchasesPersistentComponent.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"

namespace Tarnvale::Persistence {

// The header only forward-declares the registry; the .inl and the catalogue headers included above
// supply the template bodies and the complete types these calls need. A new catalogue class needs
// both its include and a call here. Nothing in the body is conditional, so one call hands over the
// whole list.
void RegisterCatalogueComponents(PersistentComponentRegistry& registry) {
    // This name is the beginning of the next one, yet the save names "ConsumableAmount" and
    // "ConsumableAmountByName" differ, as only the common ending is dropped.
    registry.Register<ConsumableAmountPersistentComponent>("ConsumableAmountPersistentComponent");
    registry.Register<ConsumableAmountByNamePersistentComponent>("ConsumableAmountByNamePersistentComponent");
    registry.Register<PickupPersistentComponent>("PickupPersistentComponent");
    registry.Register<PlayerSpawnerPersistentComponent>("PlayerSpawnerPersistentComponent");
    registry.Register<EnemySpawnerPersistentComponent>("EnemySpawnerPersistentComponent");
    registry.Register<EquipmentLevelPersistentComponent>("EquipmentLevelPersistentComponent");
    registry.Register<UpgradePersistentComponent>("UpgradePersistentComponent");
    // State, time and amount of crafting are separate classes, so they get the separate save names
    // "CraftState", "CraftTime" and "CraftAmount".
    registry.Register<CraftStatePersistentComponent>("CraftStatePersistentComponent");
    registry.Register<CraftTimePersistentComponent>("CraftTimePersistentComponent");
    registry.Register<CraftAmountPersistentComponent>("CraftAmountPersistentComponent");
    // The save names here are "UnlockBuildingState" and, for the next line, "UnlockTime"; adding
    // "Building" to the second for symmetry would change the save format.
    registry.Register<UnlockBuildingStatePersistentComponent>("UnlockBuildingStatePersistentComponent");
    registry.Register<UnlockTimePersistentComponent>("UnlockTimePersistentComponent");
    registry.Register<UpgradeStatePersistentComponent>("UpgradeStatePersistentComponent");
    registry.Register<UpgradeTimePersistentComponent>("UpgradeTimePersistentComponent");
    registry.Register<ExpeditionPersistentComponent>("ExpeditionPersistentComponent");
    registry.Register<ExpeditionCompletedPersistentComponent>("ExpeditionCompletedPersistentComponent");
    registry.Register<ExpeditionChestPersistentComponent>("ExpeditionChestPersistentComponent");
    registry.Register<ExpeditionChestCollectedPersistentComponent>("ExpeditionChestCollectedPersistentComponent");
    // Saved as "ExpeditionZoneSelectionIndex"; the line break is only for length.
    registry.Register<ExpeditionZoneSelectionIndexPersistentComponent>(
        "ExpeditionZoneSelectionIndexPersistentComponent");
    registry.Register<SpawnerAmountPersistentComponent>("SpawnerAmountPersistentComponent");
    registry.Register<SpawnerHealthPersistentComponent>("SpawnerHealthPersistentComponent");
    registry.Register<SpawnerIndexPersistentComponent>("SpawnerIndexPersistentComponent");
    registry.Register<DoorPersistentComponent>("DoorPersistentComponent");
    registry.Register<PuzzlePersistentComponent>("PuzzlePersistentComponent");
    registry.Register<PuzzleWorkPersistentComponent>("PuzzleWorkPersistentComponent");
    registry.Register<CutscenePersistentComponent>("CutscenePersistentComponent");
    registry.Register<LiveopsOneTimeTriggerPersistentComponent>("LiveopsOneTimeTriggerPersistentComponent");
    registry.Register<AdOfferPersistentComponent>("AdOfferPersistentComponent");
    // The singular "ShopCardItem" here and the plural "ShopCardItemsTime" below are both fixed by
    // the save format.
    registry.Register<ShopCardItemPersistentComponent>("ShopCardItemPersistentComponent");
    registry.Register<ShopCardItemsTimePersistentComponent>("ShopCardItemsTimePersistentComponent");
    registry.Register<ShopSpecialItemsPersistentComponent>("ShopSpecialItemsPersistentComponent");
    registry.Register<ShopSpecialItemsTimePersistentComponent>("ShopSpecialItemsTimePersistentComponent");
    registry.Register<ShopSpecialItemsStatePersistentComponent>("ShopSpecialItemsStatePersistentComponent");
    registry.Register<DropPickupablePersistentComponent>("DropPickupablePersistentComponent");
    registry.Register<MiniMissionLevelPersistentComponent>("MiniMissionLevelPersistentComponent");
    registry.Register<MissionLevelPersistentComponent>("MissionLevelPersistentComponent");
    registry.Register<TutorialNotificationPersistentComponent>("TutorialNotificationPersistentComponent");
    registry.Register<WeaponCollectPersistentComponent>("WeaponCollectPersistentComponent");
    registry.Register<WeaponLevelPersistentComponent>("WeaponLevelPersistentComponent");
    // Saved as "Weapon", one letter away from the "Weapons" of WeaponsPersistentComponent further
    // down; the two must not be swapped.
    registry.Register<WeaponPersistentComponent>("WeaponPersistentComponent");
    registry.Register<ExpeditionPlayedCountPersistentComponent>("ExpeditionPlayedCountPersistentComponent");
    registry.Register<ExpeditionPlayerDiedPersistentComponent>("ExpeditionPlayerDiedPersistentComponent");
    registry.Register<ExpeditionNewRunPersistentComponent>("ExpeditionNewRunPersistentComponent");
    registry.Register<ExpeditionsTutorialStepPersistentComponent>("ExpeditionsTutorialStepPersistentComponent");
    registry.Register<ExpeditionAnalyticsPersistentComponent>("ExpeditionAnalyticsPersistentComponent");
    registry.Register<SurvivorPersistentComponent>("SurvivorPersistentComponent");
    // ShieldContractResolver::kClassName holds this same text, so a rename has to change both or
    // the shield rule stops matching. With health 80 and MaxShield 0 the saved record keeps just
    // "V": 80.
    registry.Register<HealthPersistentComponent>("HealthPersistentComponent");
    registry.Register<WeaponsPersistentComponent>("WeaponsPersistentComponent");
    // The boosters are three classes with different members, so each has its own entry instead of
    // one shared booster record.
    registry.Register<DamageBoosterPersistentComponent>("DamageBoosterPersistentComponent");
    registry.Register<ShieldBoosterPersistentComponent>("ShieldBoosterPersistentComponent");
    registry.Register<SpeedUpBoosterPersistentComponent>("SpeedUpBoosterPersistentComponent");
    // The state is saved as its int value, so a finished collector has "State": 1; renumbering the
    // enum would change the meaning of existing records.
    registry.Register<CollectorBuildingPersistentComponent>("CollectorBuildingPersistentComponent");
    // TradePersistent has no entry of its own: it is not a PersistentComponent but an element of
    // this component's list, described by its own Fields().
    registry.Register<TradePersistentComponent>("TradePersistentComponent");
    registry.Register<UnlockBuildingConsumablesPersistentComponent>("UnlockBuildingConsumablesPersistentComponent");
    registry.Register<DialogPersistentComponent>("DialogPersistentComponent");
    registry.Register<TutorialPersistentComponent>("TutorialPersistentComponent");
    registry.Register<TutorialAnalyticsPersistentComponent>("TutorialAnalyticsPersistentComponent");
    registry.Register<ResourcePersistentComponent>("ResourcePersistentComponent");
    registry.Register<ResourceWorldObjectPersistentComponent>("ResourceWorldObjectPersistentComponent");
    registry.Register<OneTimeWeaponPersistentComponent>("OneTimeWeaponPersistentComponent");
    registry.Register<TurretPersistentComponent>("TurretPersistentComponent");
    // "QuestProgress" and the "QuestsAllProgress" of the next line are separate save names for
    // separate classes.
    registry.Register<QuestProgressPersistentComponent>("QuestProgressPersistentComponent");
    registry.Register<QuestsAllProgressPersistentComponent>("QuestsAllProgressPersistentComponent");
    registry.Register<QuestsTimePersistentComponent>("QuestsTimePersistentComponent");
    registry.Register<QuestAnalyticsPersistentComponent>("QuestAnalyticsPersistentComponent");
    registry.Register<ShopHardCurrencyPurchasesPersistentComponent>("ShopHardCurrencyPurchasesPersistentComponent");
    registry.Register<LiveopsInAppOfferPersistentComponent>("LiveopsInAppOfferPersistentComponent");
    registry.Register<InterstitialPersistentComponent>("InterstitialPersistentComponent");
    registry.Register<RateUsPersistentComponent>("RateUsPersistentComponent");
    registry.Register<PushNotificationsPersistentComponent>("PushNotificationsPersistentComponent");
    registry.Register<LiveopsSessionsPersistentComponent>("LiveopsSessionsPersistentComponent");
    // Registered without any build condition, like the rest, so the save name "FillingTest" is
    // taken in every build that compiles this function.
    registry.Register<FillingTestPersistentComponent>("FillingTestPersistentComponent");
}

} // namespace Tarnvale::Persistence
