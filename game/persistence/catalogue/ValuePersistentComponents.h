#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/persistence/ReactiveValuePersistentComponent.h"
#include "game/persistence/catalogue/BuildingStates.h"

// The one-value saved components of the features: each saves only its value, as "V".
namespace Tarnvale::Persistence {

/// A pickup taken (own id).
class PickupPersistentComponent : public ReactiveValuePersistentComponent<bool> {};
/// The player spawner's point (own id).
class PlayerSpawnerPersistentComponent : public ReactiveValuePersistentComponent<int> {};
/// An enemy spawner's count (own id).
class EnemySpawnerPersistentComponent : public ReactiveValuePersistentComponent<int> {};
/// An equipment's level (the equipment's id).
class EquipmentLevelPersistentComponent : public ReactiveValuePersistentComponent<int> {};
/// An upgrade's level (own id).
class UpgradePersistentComponent : public ReactiveValuePersistentComponent<int> {};
/// A craft building's state (own id).
class CraftStatePersistentComponent : public ReactiveValuePersistentComponent<CraftBuildingStates> {};
/// A craft building's start time (own id).
class CraftTimePersistentComponent : public ReactiveValuePersistentComponent<double> {};
/// A craft building's amount (own id).
class CraftAmountPersistentComponent : public ReactiveValuePersistentComponent<int> {};
/// An unlockable building's state (own id).
class UnlockBuildingStatePersistentComponent : public ReactiveValuePersistentComponent<UnlockBuildingStates> {};
/// An unlockable building's time (own id).
class UnlockTimePersistentComponent : public ReactiveValuePersistentComponent<double> {};
/// An upgrade building's state (own id).
class UpgradeStatePersistentComponent : public ReactiveValuePersistentComponent<UpgradeBuildingStates> {};
/// An upgrade building's time (own id).
class UpgradeTimePersistentComponent : public ReactiveValuePersistentComponent<double> {};
/// An expedition's progress (the expedition's id).
class ExpeditionPersistentComponent : public ReactiveValuePersistentComponent<int> {};
/// An expedition's completions (the expedition's id).
class ExpeditionCompletedPersistentComponent : public ReactiveValuePersistentComponent<int> {};
/// An expedition chest's value (the chest's own id).
class ExpeditionChestPersistentComponent : public ReactiveValuePersistentComponent<int> {};
/// An expedition chest taken (the chest's own id).
class ExpeditionChestCollectedPersistentComponent : public ReactiveValuePersistentComponent<bool> {};
/// The selected expedition zone (own id).
class ExpeditionZoneSelectionIndexPersistentComponent : public ReactiveValuePersistentComponent<int> {};
/// A world-object spawner's amount (own id).
class SpawnerAmountPersistentComponent : public ReactiveValuePersistentComponent<int> {};
/// A world-object spawner's health (own id).
class SpawnerHealthPersistentComponent : public ReactiveValuePersistentComponent<float> {};
/// A world-object spawner's index (own id).
class SpawnerIndexPersistentComponent : public ReactiveValuePersistentComponent<int> {};
/// An expedition door opened (own id).
class DoorPersistentComponent : public ReactiveValuePersistentComponent<bool> {};
/// A puzzle solved (own id).
class PuzzlePersistentComponent : public ReactiveValuePersistentComponent<bool> {};
/// A puzzle view at work (the puzzle view's id).
class PuzzleWorkPersistentComponent : public ReactiveValuePersistentComponent<bool> {};
/// A cutscene seen (the cutscene's id).
class CutscenePersistentComponent : public ReactiveValuePersistentComponent<bool> {};
/// A live-ops one-time trigger fired (own id).
class LiveopsOneTimeTriggerPersistentComponent : public ReactiveValuePersistentComponent<bool> {};
/// The ad offer's flag (its configured id).
class AdOfferPersistentComponent : public ReactiveValuePersistentComponent<bool> {};
/// The shop's card item (the shop's id).
class ShopCardItemPersistentComponent : public ReactiveValuePersistentComponent<int> {};
/// The shop's card items time (the shop's id).
class ShopCardItemsTimePersistentComponent : public ReactiveValuePersistentComponent<double> {};
/// The shop's special items; not written while null.
class ShopSpecialItemsPersistentComponent : public ReactiveValuePersistentComponent<std::optional<std::vector<int>>> {};
/// The shop's special item times; not written while null.
class ShopSpecialItemsTimePersistentComponent
    : public ReactiveValuePersistentComponent<std::optional<std::vector<double>>> {};
/// The shop's special item states; not written while null.
class ShopSpecialItemsStatePersistentComponent
    : public ReactiveValuePersistentComponent<std::optional<std::vector<ShopSpecialItemStates>>> {};
/// Kept so old files read; no feature uses it.
class DropPickupablePersistentComponent : public ReactiveValuePersistentComponent<bool> {};
/// Kept so old files read; no feature uses it.
class MiniMissionLevelPersistentComponent : public ReactiveValuePersistentComponent<int> {};
/// Kept so old files read; no feature uses it.
class MissionLevelPersistentComponent : public ReactiveValuePersistentComponent<int> {};
/// Kept so old files read; no feature uses it.
class TutorialNotificationPersistentComponent : public ReactiveValuePersistentComponent<bool> {};
/// Kept so old files read; no feature uses it.
class WeaponCollectPersistentComponent : public ReactiveValuePersistentComponent<bool> {};
/// Kept so old files read; no feature uses it.
class WeaponLevelPersistentComponent : public ReactiveValuePersistentComponent<int> {};
/// Kept so old files read; no feature uses it; not written while null.
class WeaponPersistentComponent : public ReactiveValuePersistentComponent<std::optional<std::string>> {};

} // namespace Tarnvale::Persistence
