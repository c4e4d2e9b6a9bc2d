/*
 * Makes the quest types known to the engine by name and publishes a script probe that reports how
 * many quests are drawn. One call to RegisterQuestsTypes does both, since it ends by registering
 * the probe. The probe keeps no state: on each call it looks the quests service up in the level
 * container it is handed.
 */
#include "game/quests/QuestsRegistration.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/di/DiContainer.h"
#include "engine/reflect/FieldList.h"
#include "game/core/utils/ScriptProbes.h"
#include "game/quests/QuestId.h"
#include "game/quests/QuestsFlow.h"
#include "game/quests/QuestsInstaller.h"
#include "game/quests/QuestsService.h"
#include "game/quests/kinds/DestroyEnemyQuest.h"
#include "game/quests/kinds/DestroyQuest.h"
#include "game/quests/kinds/ExpeditionsQuest.h"
#include "game/quests/kinds/LoginQuest.h"
#include "game/quests/kinds/RvQuest.h"
#include "game/quests/kinds/UpgradeWeaponQuest.h"
#include "game/quests/ui/QuestsScreen.h"
#include "game/quests/ui/QuestsScreenPanel.h"
#include "game/quests/ui/QuestsScreenProgressPanel.h"
#include "game/quests/ui/QuestsScreenProgressPanelReward.h"
#include "game/quests/ui/QuestsScreenRewardPanel.h"
#include "game/quests/ui/QuestsScreenTimePanel.h"

namespace Tarnvale::Gameplay::Quests {

void RegisterQuestsTypes(Engine::ComponentTypeRegistry& components, Engine::AssetTypeRegistry& assets) {
    // The asset takes its name from a constant of its type, while the components below spell
    // theirs out; each string must match the name that content uses.
    assets.RegisterOnce<QuestIdAsset>(QuestIdAsset::kAssetTypeName);
    components.RegisterOnce<QuestsFlow>("QuestsFlow");
    components.RegisterOnce<QuestsInstaller>("QuestsInstaller");
    components.RegisterOnce<DestroyQuest>("DestroyQuest");
    components.RegisterOnce<DestroyEnemyQuest>("DestroyEnemyQuest");
    components.RegisterOnce<ExpeditionsQuest>("ExpeditionsQuest");
    components.RegisterOnce<LoginQuest>("LoginQuest");
    components.RegisterOnce<RvQuest>("RvQuest");
    components.RegisterOnce<UpgradeWeaponQuest>("UpgradeWeaponQuest");
    components.RegisterOnce<Ui::QuestsScreen>("QuestsScreen");
    components.RegisterOnce<Ui::QuestsScreenPanel>("QuestsScreenPanel");
    components.RegisterOnce<Ui::QuestsScreenProgressPanel>("QuestsScreenProgressPanel");
    components.RegisterOnce<Ui::QuestsScreenProgressPanelReward>("QuestsScreenProgressPanelReward");
    components.RegisterOnce<Ui::QuestsScreenRewardPanel>("QuestsScreenRewardPanel");
    components.RegisterOnce<Ui::QuestsScreenTimePanel>("QuestsScreenTimePanel");
    RegisterQuestsProbes();
}

void RegisterQuestsProbes() {
    // The lambda captures nothing, so it can outlive a level and be asked again in the next one.
    Utils::ScriptProbes::Register("QuestsDrawn", [](Engine::DiContainer* level) -> std::optional<nlohmann::json> {
        auto quests = level ? level->TryResolve<QuestsService>() : nullptr;
        // No level, no bound service and a service whose Init gave up all read as no value, which
        // differs from a count of 0.
        if (!quests || !quests->IsInitialized())
            return std::nullopt;
        // With three daily and two weekly quests drawn this gives {"Daily": 3, "Weekly": 2}.
        return nlohmann::json{{"Daily", quests->GetActiveQuestsList(QuestsType::Daily).size()},
                              {"Weekly", quests->GetActiveQuestsList(QuestsType::Weekly).size()}};
    });
}

} // namespace Tarnvale::Gameplay::Quests
