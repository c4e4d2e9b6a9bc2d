#pragma once

#include <string>

#include "game/core/ids/ScriptableId.h"

namespace Tarnvale::Services::Ads {

enum class RewardedAdResultState { Clicked = 0, Success = 1, Failed = 2, Available = 3 };

/// One notification of the rewarded-advert front: what happened to whose request, where.
struct RewardedAdResult {
    RewardedAdResultState State = RewardedAdResultState::Clicked;
    /// The requester's id as passed to `ShowRewardedAd`; ids compare by GUID.
    Core::ScriptableId Id;
    /// The placement as passed to `ShowRewardedAd`.
    std::string Location;
};

/// The placement strings of the rewarded-advert requesters.
struct RewardedAdsLocation {
    static constexpr const char* Common = "common";
    static constexpr const char* SpeedUpCraft = "speed_up_craft";
    static constexpr const char* SpeedUpUpgrade = "speed_up_upgrade";
    static constexpr const char* SpeedUpFix = "speed_up_fix";
    static constexpr const char* SpeedUpTrade = "speed_up_trade";
    static constexpr const char* SpeedUpCollector = "speed_up_collector";
    static constexpr const char* AdOffer = "ad_offer";
    static constexpr const char* Get = "get";
    static constexpr const char* SpeedUpBooster = "speed_up_booster";
    static constexpr const char* ShieldBooster = "shield_booster";
    static constexpr const char* DamageBooster = "weapon_damage_booster";
    static constexpr const char* ExpeditionRevive = "Rv-revive";
    static constexpr const char* ExpeditionReEnter = "replay_expedition";
    static constexpr const char* ExpeditionX2Reward = "expedition_reward_x2";
    static constexpr const char* TradeResources = "trade_resources";
    static constexpr const char* GiveConsumablesCraft = "give_consumables_craft";
    static constexpr const char* GiveConsumablesUpgrade = "give_consumables_upgrade";
    static constexpr const char* OneTimeResource = "one_time_recource_RV";
    static constexpr const char* WeaponRV = "machine_gun_RV";
    static constexpr const char* Turret = "turret_RV";
    /// The timed interstitial's own placement, spelt as the analytics has always received it.
    static constexpr const char* Interstitial = "interstitital";
};

} // namespace Tarnvale::Services::Ads
