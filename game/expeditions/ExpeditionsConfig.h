#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/consumables/RewardAmountConfig.h"

namespace Tarnvale::Gameplay::Expeditions {

/// The objectives of one expedition.
struct ExpeditionQuestConfig {
    int Enemies = 0;
    int Chests = 0;
    /// The expedition's finds; absent when the record names none.
    std::optional<std::vector<Consumables::RewardAmountConfig>> Pickups;
    int Survivors = 0;
    /// Consumable names shown as quest items; absent when the record names none.
    std::optional<std::vector<std::string>> Collect;
    bool IsBossLevel = false;
};

/// One expedition of a group entry; its index in the entry's list addresses it everywhere.
struct ExpeditionConfig {
    std::string SceneName;
    std::string LocalizedKey;
    std::string Name;
    std::vector<Consumables::RewardAmountConfig> Price;
    int CombatPower = 0;
    int EnemiesOnLevel = 0;
    int Objects = 0;
    std::vector<std::vector<Consumables::RewardAmountConfig>> Chests;
    ExpeditionQuestConfig Quest;
    int Survivors = 0;
};

/// The texts and rows of the simple-get screen that an entry offers for a missing consumable.
struct SimpleGetInfo {
    std::string Title;
    std::string LocalizedKey;
    Consumables::RewardAmountConfig RewardedAdResult;
    Consumables::RewardAmountConfig ConsumablesResult;
    Consumables::RewardAmountConfig ConsumablesRequired;
};

/// The radius within which expedition enemies show their off-screen indicators.
struct ExpeditionEnemyIndicatorInfo {
    float EnemyIndicatorRadius = 0.0f;
};

/// The config record of one group entry, read under the entry's config id.
struct ExpeditionsConfig : ExpeditionEnemyIndicatorInfo {
    bool AllUnlocked = false;
    bool Test = false;
    /// Fly-up toasts per chest reward row at most; negative: no limit.
    int MaxFlyups = -1;
    std::vector<std::string> Consumables;
    std::string ExpeditionTitle;
    std::vector<ExpeditionConfig> Expeditions;
    Expeditions::SimpleGetInfo SimpleGetInfo;
    std::string RequirementName;
    bool RestoreWorldObjects = false;
};

void FromConfigJson(const nlohmann::json& record, ExpeditionQuestConfig& config);
void FromConfigJson(const nlohmann::json& record, ExpeditionConfig& config);
void FromConfigJson(const nlohmann::json& record, SimpleGetInfo& config);
void FromConfigJson(const nlohmann::json& record, ExpeditionsConfig& config);

} // namespace Tarnvale::Gameplay::Expeditions
