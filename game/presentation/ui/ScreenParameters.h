/*
 * Holds the action names that travel in a ScreenActionInfo from a view to its presenter's action
 * stream. A subscriber tells actions apart by comparing this text, so publisher and subscriber
 * should both use these constants.
 */
#pragma once

#include <string_view>

namespace Tarnvale::Gameplay::Ui {

/// The action names screens publish through `ScreenBase::ScreenAction`. The framework itself
/// publishes only `Close`. Note `SfxEnabled` is "sound_enabled" and `SfxDisabled` "sound_disabled".
struct ScreenParameters {
    // When the close button is clicked, ScreenPresenterBase puts this on its own action stream
    // just before it stops. It doesn't pass through the view's subject, so a subscriber to the
    // view alone won't receive it.
    static constexpr std::string_view Close = "close";
    static constexpr std::string_view Enter = "enter";
    // Written without an underscore, like "appclose" but unlike "weapon_close" and
    // "equipment_close".
    static constexpr std::string_view AutoClose = "autoclose";
    static constexpr std::string_view AppClose = "appclose";
    static constexpr std::string_view Hard = "hard";
    static constexpr std::string_view NoAds = "no_ads";
    static constexpr std::string_view NoAdsPromo = "no_ads_promo";
    static constexpr std::string_view Soft = "soft";
    static constexpr std::string_view Daily = "daily";
    static constexpr std::string_view Weekly = "weekly";
    static constexpr std::string_view Claim = "claim";
    // An action of its own, not a combination of "claim" and "chest".
    static constexpr std::string_view ClaimChest = "claim_chest";
    static constexpr std::string_view Chest = "chest";
    static constexpr std::string_view Go = "go";
    static constexpr std::string_view Shop = "shop";
    static constexpr std::string_view Inventory = "inventory";
    static constexpr std::string_view Equipment = "equipment";
    static constexpr std::string_view Reward = "reward";
    static constexpr std::string_view Rate = "rate";
    static constexpr std::string_view Later = "later";
    static constexpr std::string_view Upgrade = "upgrade";
    static constexpr std::string_view Resources = "resources";
    static constexpr std::string_view Cards = "cards";
    static constexpr std::string_view Finds = "finds";
    static constexpr std::string_view RewardCode = "reward_code";
    static constexpr std::string_view RewardCodeError = "reward_code_error";
    static constexpr std::string_view Weapon = "weapon";
    static constexpr std::string_view WeaponClose = "weapon_close";
    static constexpr std::string_view EquipmentClose = "equipment_close";
    static constexpr std::string_view EquipmentUpgrade = "equipment_upgrade";
    static constexpr std::string_view Leave = "leave";
    // On and off are separate names because a ScreenActionInfo carries only a name and a view,
    // with no room for a flag.
    static constexpr std::string_view MusicEnabled = "music_enabled";
    static constexpr std::string_view MusicDisabled = "music_disabled";
    static constexpr std::string_view SfxEnabled = "sound_enabled";
    static constexpr std::string_view SfxDisabled = "sound_disabled";
    static constexpr std::string_view VibrationEnabled = "vibration_enabled";
    static constexpr std::string_view VibrationDisabled = "vibration_disabled";
};

} // namespace Tarnvale::Gameplay::Ui
