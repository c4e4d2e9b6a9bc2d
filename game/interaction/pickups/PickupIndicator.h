#pragma once

#include <string>

namespace Engine {
class Transform;
}
namespace Tarnvale::Consumables {
class ConsumablesService;
}
namespace Tarnvale::Gameplay::Indicators {
class OffscreenIndicator;
class OffscreenIndicatorsService;
} // namespace Tarnvale::Gameplay::Indicators

namespace Tarnvale::Gameplay::Pickup {

struct PickupConfig;

/// Both pickup views keep one off-screen indicator of the kind `kindId` with the icon of the first
/// reward's consumable: enabled adds it (once) and sets its icon, disabled takes it away. A pickup
/// without an indicator kind or without rewards keeps none; one whose first row is no consumable
/// loses the one it had. `indicator` is the view's current one and is updated in place.
void UpdatePickupIndicator(bool isEnabled, const std::string& kindId, Indicators::OffscreenIndicatorsService* service,
                           const Consumables::ConsumablesService* consumables, const PickupConfig& config,
                           Engine::Transform* target, Indicators::OffscreenIndicator*& indicator);

} // namespace Tarnvale::Gameplay::Pickup
