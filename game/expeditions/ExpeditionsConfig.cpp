/*
 * Fills the expedition config structs from JSON records, one FromConfigJson overload per struct,
 * each member read under the key of the same name. An ExpeditionsConfig record holds the list of
 * expeditions, and each of those holds a quest. Two quest lists go through ReadOptional instead,
 * because for them a missing list must stay distinct from an empty one.
 */
#include "game/expeditions/ExpeditionsConfig.h"

#include "game/core/services/configs/ConfigJson.h"

namespace Tarnvale::Gameplay::Expeditions {

namespace {
/// A list member that may be absent (or null): none then, else read like any member.
template <typename T>
void ReadOptional(const nlohmann::json& record, const char* name, std::optional<T>& member) {
    // On a missing key or a null, `member` is left as it was and not reset, so it is empty
    // afterwards only if the caller passed it empty.
    auto it = record.find(name);
    if (it == record.end() || it->is_null())
        return;
    // Reading into a local first means `member` changes only once the read has returned. A key
    // that holds an empty list still gives a present, empty list.
    T value{};
    Core::ConfigJson::Read(record, name, value);
    member = std::move(value);
}
} // namespace

void FromConfigJson(const nlohmann::json& record, ExpeditionQuestConfig& config) {
    using Core::ConfigJson::Read;
    Read(record, "Enemies", config.Enemies);
    Read(record, "Chests", config.Chests);
    ReadOptional(record, "Pickups", config.Pickups);
    Read(record, "Survivors", config.Survivors);
    ReadOptional(record, "Collect", config.Collect);
    Read(record, "IsBossLevel", config.IsBossLevel);
}

void FromConfigJson(const nlohmann::json& record, ExpeditionConfig& config) {
    using Core::ConfigJson::Read;
    Read(record, "SceneName", config.SceneName);
    Read(record, "LocalizedKey", config.LocalizedKey);
    Read(record, "Name", config.Name);
    Read(record, "Price", config.Price);
    Read(record, "CombatPower", config.CombatPower);
    Read(record, "EnemiesOnLevel", config.EnemiesOnLevel);
    Read(record, "Objects", config.Objects);
    // This is a list of reward lists, while the quest's `Chests` is a plain number under the same
    // key in its own record.
    Read(record, "Chests", config.Chests);
    Read(record, "Quest", config.Quest);
    Read(record, "Survivors", config.Survivors);
}

void FromConfigJson(const nlohmann::json& record, SimpleGetInfo& config) {
    using Core::ConfigJson::Read;
    Read(record, "Title", config.Title);
    Read(record, "LocalizedKey", config.LocalizedKey);
    Read(record, "RewardedAdResult", config.RewardedAdResult);
    Read(record, "ConsumablesResult", config.ConsumablesResult);
    Read(record, "ConsumablesRequired", config.ConsumablesRequired);
}

void FromConfigJson(const nlohmann::json& record, ExpeditionsConfig& config) {
    using Core::ConfigJson::Read;
    // The radius is inherited from ExpeditionEnemyIndicatorInfo but sits in the same flat record
    // as the other keys.
    Read(record, "EnemyIndicatorRadius", config.EnemyIndicatorRadius);
    Read(record, "AllUnlocked", config.AllUnlocked);
    Read(record, "Test", config.Test);
    Read(record, "MaxFlyups", config.MaxFlyups);
    Read(record, "Consumables", config.Consumables);
    Read(record, "ExpeditionTitle", config.ExpeditionTitle);
    Read(record, "Expeditions", config.Expeditions);
    Read(record, "SimpleGetInfo", config.SimpleGetInfo);
    Read(record, "RequirementName", config.RequirementName);
    Read(record, "RestoreWorldObjects", config.RestoreWorldObjects);
}

} // namespace Tarnvale::Gameplay::Expeditions
