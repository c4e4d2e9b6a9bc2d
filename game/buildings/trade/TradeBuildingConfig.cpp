/*
 * Fills the trade building records from JSON, one key per field, with the building's record
 * holding lists of the other two. Names are stored as read; TradeBuildingFlow checks the trades'
 * result and price names against the catalogue at Init.
 */
#include "game/buildings/trade/TradeBuildingConfig.h"

#include "game/core/services/configs/ConfigJson.h"

namespace Tarnvale::Gameplay::Buildings {

void FromConfigJson(const nlohmann::json& record, TradeInfoConfig& config) {
    Core::ConfigJson::Read(record, "TradePrice", config.TradePrice);
    Core::ConfigJson::Read(record, "TradeDuration", config.TradeDuration);
    Core::ConfigJson::Read(record, "TradeResult", config.TradeResult);
    Core::ConfigJson::Read(record, "OneTime", config.OneTime);
    Core::ConfigJson::Read(record, "TutorialLocked", config.TutorialLocked);
    // The target field is private, so this overload depends on the friend declaration in
    // TradeInfoConfig.
    Core::ConfigJson::Read(record, "SpeedUpHide", config._speedUpHide);
}

void FromConfigJson(const nlohmann::json& record, TradeGetResourcesInfo& info) {
    Core::ConfigJson::Read(record, "WeaponLevel", info.WeaponLevel);
    Core::ConfigJson::Read(record, "Rewards", info.Rewards);
}

void FromConfigJson(const nlohmann::json& record, TradeBuildingConfig& config) {
    Core::ConfigJson::Read(record, "TradeInfoList", config.TradeInfoList);
    Core::ConfigJson::Read(record, "TradeGetResourcesInfos", config.TradeGetResourcesInfos);
    Core::ConfigJson::Read(record, "CraftLabel", config.CraftLabel);
}

} // namespace Tarnvale::Gameplay::Buildings
