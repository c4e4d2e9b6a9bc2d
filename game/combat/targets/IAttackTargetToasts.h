#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "game/core/ids/Guid.h"

namespace Tarnvale::Localization {
class DynamicLocalizationBinding;
}

namespace Tarnvale::Gameplay::Combat {

/// The toasts attack targets show: a consumable flying from the target to its HUD counter, the
/// rising damage number, and the level hint. Start-up binds it to the HUD's toasts; a level
/// without a HUD shows none.
class IAttackTargetToasts {
public:
    virtual ~IAttackTargetToasts() = default;
    virtual void ShowConsumableFlyToast(const Core::Guid& consumableId, glm::vec3 from, glm::vec3 to) = 0;
    virtual void ShowDamageToast(glm::vec3 position, const std::string& text) = 0;
    /// `defaultText` shows while (or when) `binding` has no translation; the translation gets
    /// `additionalText` as its {0}.
    virtual void ShowTextToast(glm::vec3 position, Localization::DynamicLocalizationBinding& binding,
                               const std::string& defaultText, const std::string& additionalText) = 0;
};

} // namespace Tarnvale::Gameplay::Combat
