#pragma once

#include "engine/di/ComponentInstaller.h"
#include "engine/reflect/FieldListFwd.h"

namespace Tarnvale::Pools {
class SceneObjectPoolBehaviour;
}

namespace Tarnvale::Startup {

/// Level object scope: the services that drive the level's HUD, over the screen that the scene's
/// GameplayUiInstaller made. Binds the HUD's views of the ledger (`Hud::IHudConsumables`) and of the
/// expeditions (`Hud::IHudExpeditions`), of the world objects (`Hud::IHudWorld`), of the minimap
/// indicators and of the interstitials, `Toasts::ToastsService`, `Ui::ScreenFactory` and
/// `Hud::GameplayScreenPresenter` (also as `Hud::IInterstitialScreenReference`, holding the
/// live-ops view when the level binds live-ops), the arrows (`Indicators::ArrowsService`, the world
/// and UI `ArrowsPool`s over the scene's arrow roots, the world arrows turned by the scene camera
/// installer's `Ui::BillboardPresenterFactory`, `PointingArrow`), each one instance, disposed with
/// the scope. Hands the two counter pools, authored under the level's `Pools`, to the screen; the
/// toasts, the arrows and the screen factory take their pools from the level's pools by type.
class HudInstaller : public Engine::ComponentInstaller {
public:
    HudInstaller() = default;
    HudInstaller(const HudInstaller&) = default;

    /// Throws InvalidOperationException naming this object and the field when a counter pool is
    /// missing.
    void InstallBindings(Engine::DiContainer& container) override;

    static const Engine::FieldList<HudInstaller>& Fields();

private:
    Pools::SceneObjectPoolBehaviour* _consumableCountersPool = nullptr;
    Pools::SceneObjectPoolBehaviour* _consumableCountersHardPool = nullptr;
};

} // namespace Tarnvale::Startup
