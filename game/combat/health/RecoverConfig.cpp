/*
 * Fills a recovery config from its JSON record, each field under the key of its own name; the
 * times are in seconds.
 */
#include "game/combat/health/RecoverConfig.h"

#include "game/core/services/configs/ConfigJson.h"

namespace Tarnvale::Gameplay::Combat {

void FromConfigJson(const nlohmann::json& record, RecoverConfig& config) {
    Core::ConfigJson::Read(record, "RecoverTime", config.RecoverTime);
    Core::ConfigJson::Read(record, "RecoverAmountInPercents", config.RecoverAmountInPercents);
    Core::ConfigJson::Read(record, "RecoverCooldownDamaged", config.RecoverCooldownDamaged);
}

} // namespace Tarnvale::Gameplay::Combat
