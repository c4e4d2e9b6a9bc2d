#pragma once

#include <string>

#include "game/consumables/ConsumablePersistenceId.h"
#include "game/consumables/RewardAmountConfig.h"
#include "game/core/ids/ScriptableId.h"
#include "game/persistence/PersistenceId.h"
#include "game/presentation/ui/ScreenOpenType.h"

namespace Tarnvale::Gameplay::Hud {

/// What the HUD's expedition openers hand the expedition screens' presenters, which the
/// expeditions subsystem builds; the HUD keeps the presenters by kind.
class IHudExpeditionScreens {
public:
    virtual ~IHudExpeditionScreens() = default;
    /// The group and the pickup (none: a plain opening) of the selection screen's next run.
    virtual void SetSelectionInfo(const Consumables::ConsumablePersistenceId* pickupId, const std::string& infoName) = 0;
    /// Whether some expedition's quest lists the pickup.
    virtual bool HasExpeditionWithPickup(const Consumables::ConsumablePersistenceId& pickupId) const = 0;
    /// Opens the list of one entry through the selection presenter.
    virtual void RunExpeditionsScreen(Ui::ScreenOpenType openType, const Consumables::ConsumablePersistenceId* pickupId,
                                      const Persistence::PersistenceId& expeditionId) = 0;
    /// The group of the requirement screen's next run.
    virtual void SetRequirementInfo(const std::string& infoName, const Persistence::PersistenceId* otherExpeditionId) = 0;
};

} // namespace Tarnvale::Gameplay::Hud
