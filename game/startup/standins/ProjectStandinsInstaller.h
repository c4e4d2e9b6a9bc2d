#pragma once

#include "engine/di/IInstaller.h"

namespace Tarnvale::Standins {

/// Run-wide: the call log and the least forms of the outside services and localization
/// (consent and identity, attribution, ad mediation, notifications, analytics activation).
class ProjectStandinsInstaller : public Engine::IInstaller {
public:
    void InstallBindings(Engine::DiContainer& container) override;
};

} // namespace Tarnvale::Standins
