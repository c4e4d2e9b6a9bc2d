#pragma once

#include <memory>

#include "game/expeditions/ExpeditionState.h"
#include "game/expeditions/ExpeditionsConfig.h"
#include "game/localization/ExpeditionLocalizedData.h"

namespace Tarnvale::Gameplay::Expeditions {

/// One expedition of a group entry as its flow sees it: the config row, the entry's texts (one
/// object for every expedition of the entry) and the state computed at the flow's Init.
struct ExpeditionInfo {
    ExpeditionConfig Config;
    std::shared_ptr<Localization::ExpeditionLocalizedData> ExpeditionLocalizedData;
    ExpeditionState State = ExpeditionState::Locked;
};

} // namespace Tarnvale::Gameplay::Expeditions
