/*
 * Fills an enemy spawner's config from a JSON record, one key per field, with a second overload
 * for a range's Min and Max; both write straight into the object passed in, so the caller owns the
 * result.
 */
#include "game/combat/enemies/EnemySpawnerConfig.h"

#include <nlohmann/json.hpp>

#include "game/core/services/configs/ConfigJson.h"

namespace Tarnvale::Gameplay::Combat {

void FromConfigJson(const nlohmann::json& record, FloatRange& range) {
    Core::ConfigJson::Read(record, "Min", range.Min);
    Core::ConfigJson::Read(record, "Max", range.Max);
}

void FromConfigJson(const nlohmann::json& record, EnemySpawnerConfig& config) {
    Core::ConfigJson::Read(record, "Delay", config.Delay);
    Core::ConfigJson::Read(record, "Interval", config.Interval);
    Core::ConfigJson::Read(record, "MaxCount", config.MaxCount);
    Core::ConfigJson::Read(record, "MaxInLifetimeCount", config.MaxInLifetimeCount);
}

} // namespace Tarnvale::Gameplay::Combat
