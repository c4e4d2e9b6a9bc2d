#pragma once

#include <optional>

#include <glm/vec3.hpp>

#include "game/core/ids/Guid.h"

namespace Tarnvale::Services::Ads {

/// Where the interstitial's reward toasts fly. Start-up implements it over the player and the
/// toasts service. Main thread.
class IInterstitialToasts {
public:
    virtual ~IInterstitialToasts() = default;
    /// The player object's position; none while there is no player.
    virtual std::optional<glm::vec3> PlayerPosition() const = 0;
    /// Flies one icon of the consumable `consumableId` from `start` to `end`.
    virtual void ShowConsumableFlyToast(const Core::Guid& consumableId, glm::vec3 start, glm::vec3 end) = 0;
};

} // namespace Tarnvale::Services::Ads
