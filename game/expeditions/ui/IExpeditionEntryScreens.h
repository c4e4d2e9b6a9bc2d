#pragma once

#include "game/consumables/RewardAmountConfig.h"
#include "game/core/ids/ScriptableId.h"
#include "game/persistence/PersistenceId.h"
#include "game/presentation/ui/ScreenOpenType.h"

namespace Tarnvale::Gameplay::Expeditions::Ui {

/// The HUD openers a row of the expeditions list calls when entering succeeds or falls short.
class IExpeditionEntryScreens {
public:
    virtual ~IExpeditionEntryScreens() = default;
    /// Closes the group selection screen and, with it, the expeditions list.
    virtual void ForceStopExpeditionSelectionScreen() = 0;
    virtual void ShowCombatPowerRequirementScreen(Gameplay::Ui::ScreenOpenType openType) = 0;
    /// The offer of a missing consumable of an entry; `row` is the first price row not afforded.
    virtual void ShowExpeditionGetConsumablesScreen(Gameplay::Ui::ScreenOpenType openType, const Core::ScriptableId& adId,
                                                    const Persistence::PersistenceId& expeditionsId,
                                                    const Consumables::RewardAmountConfig& row) = 0;
};

} // namespace Tarnvale::Gameplay::Expeditions::Ui
