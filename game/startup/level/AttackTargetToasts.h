/*
 * Adapts the toasts service to the interface that combat code calls, so the service type shows up
 * only in the wiring and the one member.
 */
#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/combat/targets/IAttackTargetToasts.h"
#include "game/presentation/toasts/ToastsService.h"

namespace Tarnvale::Startup {

/// The attack targets' toasts on the HUD's toasts service. Level object scope.
class AttackTargetToasts final : public Gameplay::Combat::IAttackTargetToasts {
public:
    using Inject = Engine::Inject<Gameplay::Toasts::ToastsService>;
    // Throws Engine::ArgumentNullException on null.
    explicit AttackTargetToasts(std::shared_ptr<Gameplay::Toasts::ToastsService> toasts);

    void ShowConsumableFlyToast(const Core::Guid& consumableId, glm::vec3 from, glm::vec3 to) override;
    void ShowDamageToast(glm::vec3 position, const std::string& text) override;
    // The binding travels by non-const reference down to the service, so the caller keeps
    // ownership and must pass a live object.
    void ShowTextToast(glm::vec3 position, Localization::DynamicLocalizationBinding& binding, const std::string& defaultText,
                       const std::string& additionalText) override;

private:
    std::shared_ptr<Gameplay::Toasts::ToastsService> _toasts;
};

} // namespace Tarnvale::Startup
