/*
 * Prepares a quest behaviour for its level by taking its services and then its config record.
 */
#include "game/quests/BaseQuest.h"

#include <utility>

#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/core/services/configs/IConfigsService.h"

namespace Tarnvale::Gameplay::Quests {

void BaseQuest::Init(const Core::IConfigsService& configsService, const std::string& configId,
                     const Localization::DynamicLocalizationBinding& tileLocalized) {
    // The resolver is cleared as it is used, so a repeated Init without a new Inject only reloads
    // the config and title.
    if (auto* resolver = std::exchange(_resolver, nullptr))
        OnResolve(*resolver);
    _config = Core::ConfigsServiceExtension::Get<Config::QuestConfig>(configsService, configId);
    _tileLocalized = tileLocalized;
}

} // namespace Tarnvale::Gameplay::Quests
