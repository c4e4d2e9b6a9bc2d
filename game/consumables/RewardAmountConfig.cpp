/*
 * Describes a reward row twice, as a field list for reflection and as a reader for JSON config
 * records. Both use the same four keys, so a new member has to be added to both.
 */
#include "game/consumables/RewardAmountConfig.h"

#include "engine/reflect/FieldList.h"
#include "game/core/services/configs/ConfigJson.h"

namespace Tarnvale::Consumables {

const Engine::FieldList<RewardAmountConfig>& RewardAmountConfig::Fields() {
    using Engine::FieldFlag;
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const Engine::FieldList<RewardAmountConfig> fields =
        Engine::FieldList<RewardAmountConfig>("RewardAmountConfig")
            .Field("Name", &RewardAmountConfig::Name, FieldFlag::Public)
            .Field("Amount", &RewardAmountConfig::Amount, FieldFlag::Public)
            .Field("Chance", &RewardAmountConfig::Chance, FieldFlag::Public)
            .Field("OneTimePurchase", &RewardAmountConfig::OneTimePurchase, FieldFlag::Public);
    return fields;
}

void FromConfigJson(const nlohmann::json& record, RewardAmountConfig& config) {
    Core::ConfigJson::Read(record, "Name", config.Name);
    Core::ConfigJson::Read(record, "Amount", config.Amount);
    Core::ConfigJson::Read(record, "Chance", config.Chance);
    Core::ConfigJson::Read(record, "OneTimePurchase", config.OneTimePurchase);
}

} // namespace Tarnvale::Consumables
