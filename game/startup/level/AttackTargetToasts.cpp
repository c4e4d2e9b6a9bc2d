/*
 * Passes the attack targets' toast requests on to the toasts service unchanged.
 */
#include "game/startup/level/AttackTargetToasts.h"

#include "engine/core/Exceptions.h"

namespace Tarnvale::Startup {

AttackTargetToasts::AttackTargetToasts(std::shared_ptr<Gameplay::Toasts::ToastsService> toasts) : _toasts(std::move(toasts)) {
    // Tests the member, since the parameter has already been moved from. Throwing here lets the
    // show methods dereference without a check.
    if (!_toasts)
        throw Engine::ArgumentNullException("AttackTargetToasts needs the toasts");
}

// The interface has no counterpart for the service's fourth argument, so it is passed as {}.
void AttackTargetToasts::ShowConsumableFlyToast(const Core::Guid& consumableId, glm::vec3 from, glm::vec3 to) {
    _toasts->ShowConsumableFlyToast(consumableId, from, to, {});
}

void AttackTargetToasts::ShowDamageToast(glm::vec3 position, const std::string& text) {
    _toasts->ShowDamageToast(position, text);
}

void AttackTargetToasts::ShowTextToast(glm::vec3 position, Localization::DynamicLocalizationBinding& binding,
                                       const std::string& defaultText, const std::string& additionalText) {
    _toasts->ShowTextToast(position, binding, defaultText, additionalText);
}

} // namespace Tarnvale::Startup
