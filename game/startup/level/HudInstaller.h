#pragma once

#include "engine/di/ComponentInstaller.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/FieldListFwd.h"

namespace Tarnvale::World {
class GameplayPoolsService;
}

namespace Tarnvale::Startup {

/// Level object scope: the services that drive the level's HUD, over the screen that the scene's
/// GameplayUiInstaller made. Binds the HUD's views of the ledger (`Hud::IHudConsumables`) and of the
/// expeditions (`Hud::IHudExpeditions`), of the world objects (`Hud::IHudWorld`), of the minimap
/// indicators and of the interstitials, `Toasts::ToastsService`, `Ui::ScreenFactory` and
/// `Hud::GameplayScreenPresenter` (also as `Hud::IInterstitialScreenReference`, holding the
/// live-ops view when the level binds live-ops), each one instance, disposed with the scope. Adds the counter and toast pools, one per authored template, under the
/// level's pools object so the level prewarms them, and hands the counter pools to the screen.
class HudInstaller : public Engine::ComponentInstaller {
public:
    HudInstaller() = default;
    HudInstaller(const HudInstaller&) = default;

    /// Throws InvalidOperationException naming this object and the field when the pools object or
    /// a template is missing.
    void InstallBindings(Engine::DiContainer& container) override;

    static const Engine::FieldList<HudInstaller>& Fields();

private:
    World::GameplayPoolsService* _pools = nullptr;
    Engine::TemplateRef _consumableCounter;
    Engine::TemplateRef _consumableCounterHard;
    Engine::TemplateRef _consumableToast;
    Engine::TemplateRef _consumableFlyToast;
    Engine::TemplateRef _textToast;
    Engine::TemplateRef _damageToast;
    Engine::TemplateRef _speechToast;
    bool _poolsMade = false;
};

} // namespace Tarnvale::Startup
