#pragma once

#include "engine/di/ComponentInstaller.h"
#include "engine/reflect/FieldListFwd.h"

namespace Tarnvale::Gameplay::Indicators {

class OffscreenIndicatorsPool;

/// Level object scope: binds `OffscreenIndicatorsService` (also as IDisposable), one instance,
/// over the level's indicator pool and the scene's indicator canvas (`GameplayUiRoots`); the HUD's
/// views of the world and the expeditions come from the same scope.
class OffscreenIndicatorsInstaller : public Engine::ComponentInstaller {
public:
    OffscreenIndicatorsInstaller() = default;
    OffscreenIndicatorsInstaller(const OffscreenIndicatorsInstaller&) = default;

    /// Throws InvalidOperationException naming this object when the pool is missing.
    void InstallBindings(Engine::DiContainer& container) override;

    void SetPool(OffscreenIndicatorsPool* pool) { _pool = pool; }

    static const Engine::FieldList<OffscreenIndicatorsInstaller>& Fields();

private:
    OffscreenIndicatorsPool* _pool = nullptr;
};

} // namespace Tarnvale::Gameplay::Indicators
