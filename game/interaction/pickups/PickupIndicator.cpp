/*
 * Brings a pickup's off-screen indicator in line with its enabled state and first reward, changing
 * the caller's pointer as it goes so that repeated calls reuse one indicator.
 */
#include "game/interaction/pickups/PickupIndicator.h"

#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/core/ids/ScriptableId.h"
#include "game/interaction/pickups/PickupFlow.h"
#include "game/presentation/indicators/OffscreenIndicator.h"
#include "game/presentation/indicators/OffscreenIndicatorsService.h"

namespace Tarnvale::Gameplay::Pickup {

void UpdatePickupIndicator(bool isEnabled, const std::string& kindId, Indicators::OffscreenIndicatorsService* service,
                           const Consumables::ConsumablesService* consumables, const PickupConfig& config,
                           Engine::Transform* target, Indicators::OffscreenIndicator*& indicator) {
    // Leaves the indicator untouched, even when disabling; it also guarantees the first row that
    // front() reads below.
    if (kindId.empty() || !service || config.Rewards.empty())
        return;
    if (!isEnabled) {
        if (indicator)
            service->Remove(indicator);
        // Cleared so that the next enabled call adds a new indicator instead of using the removed
        // one.
        indicator = nullptr;
        return;
    }
    if (!indicator) {
        Core::ScriptableId kind;
        kind.SetStringValue(kindId);
        // The id is built by hand, so its post-load hook is called explicitly before Add receives
        // it.
        kind.OnAfterDeserialize();
        indicator = service->Add(kind, target);
    }
    const auto* data = consumables ? consumables->Data().GetData(config.Rewards.front().Name) : nullptr;
    if (!data) {
        service->Remove(indicator);
        indicator = nullptr;
        return;
    }
    if (indicator)
        indicator->SetIcon(data->Sprite());
}

} // namespace Tarnvale::Gameplay::Pickup
