/*
 * Holds the text ids that screen views return from Name. Each is a compile-time view of a string
 * literal, so it can be passed and kept without copying or lifetime concerns. The values differ
 * from one another, so a whole-string comparison picks out one screen.
 */
#pragma once

#include <string_view>

namespace Tarnvale::Gameplay::Ui {

/// The ids of the screens (`ScreenBase::Name`). The values are used exactly as written, including
/// the singular "expedition_revive", the camel-cased "tutorialStep" and "inventory".
struct ScreenName {
    static constexpr std::string_view AdOffer = "ad_offer";
    static constexpr std::string_view CombatPower = "combat_power";
    static constexpr std::string_view CraftStatus = "craft_status";
    // This text also begins the selection, requirement and result ids below, so a prefix test
    // would match those too; compare the full value.
    static constexpr std::string_view Expeditions = "expeditions";
    static constexpr std::string_view ExpeditionsSelection = "expeditions_selection";
    static constexpr std::string_view ExpeditionsRequirement = "expeditions_requirement";
    static constexpr std::string_view ExpeditionsResult = "expeditions_result";
    // A filter on "expeditions_" misses this id, because its text has no "s" before the
    // underscore.
    static constexpr std::string_view ExpeditionsRevive = "expedition_revive";
    static constexpr std::string_view ExtraConsumables = "extra_consumables";
    // ScreenParameters::EquipmentUpgrade has the same text, as do its Finds, Shop, Inventory,
    // RewardCode and RewardCodeError with the ids here. The text alone therefore doesn't tell a
    // screen id from an action name.
    static constexpr std::string_view EquipmentUpgrade = "equipment_upgrade";
    static constexpr std::string_view Finds = "finds";
    static constexpr std::string_view Trade = "trade";
    static constexpr std::string_view TraderPopup = "trader_popup";
    static constexpr std::string_view WeaponInfo = "weapon_info";
    static constexpr std::string_view PlayerInventory = "inventory";
    static constexpr std::string_view Minimap = "minimap";
    static constexpr std::string_view Quests = "quests";
    static constexpr std::string_view Shop = "shop";
    static constexpr std::string_view Pause = "pause";
    static constexpr std::string_view TutorialStep = "tutorialStep";
    static constexpr std::string_view SpeedUp = "speed_up";
    // The value drops the word "Screen" that the constant carries, so the text can't be derived
    // from the constant's name.
    static constexpr std::string_view GetScreen = "get";
    static constexpr std::string_view WeaponUpgrade = "weapon_upgrade";
    static constexpr std::string_view Health = "health";
    static constexpr std::string_view Dialog = "dialog";
    static constexpr std::string_view DialogPopup = "dialog_popup";
    static constexpr std::string_view Interstitial = "interstitial";
    static constexpr std::string_view InterstitialPromo = "interstitial_promo";
    static constexpr std::string_view CrystalSpecial = "crystal_special";
    // The six ids from here to UnlockBuilding end in "_building", while "weapon_upgrade" and
    // "equipment_upgrade" end in the word that "upgrade_building" starts with.
    static constexpr std::string_view CraftBuilding = "craft_building";
    static constexpr std::string_view ExpeditionsBuilding = "expeditions_building";
    static constexpr std::string_view GasBuilding = "gas_building";
    static constexpr std::string_view LevelLeaveBuilding = "level_leave_building";
    static constexpr std::string_view UpgradeBuilding = "upgrade_building";
    static constexpr std::string_view UnlockBuilding = "unlock_building";
    static constexpr std::string_view SimplePopup = "simple_popup";
    static constexpr std::string_view RewardOption = "reward_option";
    // A separate id from "health", just as "dialog_popup" is from "dialog".
    static constexpr std::string_view HealthPopup = "health_popup";
    static constexpr std::string_view ProgressPopup = "progress_popup";
    static constexpr std::string_view ResourcePopup = "resource_popup";
    static constexpr std::string_view TimeSkipPopup = "time_skip_popup";
    static constexpr std::string_view Speech = "speech";
    static constexpr std::string_view RewardCode = "reward_code";
    static constexpr std::string_view RewardCodeError = "reward_code_error";
    static constexpr std::string_view RateUs = "rate_us";
    static constexpr std::string_view InAppOffer = "in_app_offer";
};

} // namespace Tarnvale::Gameplay::Ui
