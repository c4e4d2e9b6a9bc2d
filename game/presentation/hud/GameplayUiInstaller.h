#pragma once

#include "engine/di/ComponentInstaller.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/FieldListFwd.h"

namespace Engine {
class RectTransform;
class Transform;
} // namespace Engine

namespace Tarnvale::Gameplay::Hud {

class GameplayScreen;

/// Where the level's screens go: the HUD's toasts root, the parent of full screens and popups, the
/// default parents of shown world and UI arrows, and the screen-space canvas of the off-screen
/// indicators. Bound by GameplayUiInstaller in the level scene's scope; all live with the scene.
struct GameplayUiRoots {
    Engine::Transform* ToastsRoot = nullptr;
    Engine::RectTransform* UiScreenParent = nullptr;
    Engine::Transform* ArrowsRoot = nullptr;
    Engine::Transform* UiArrowsRoot = nullptr;
    Engine::Transform* IndicatorsCanvas = nullptr;
};

/// Scene scope of a level: makes the HUD from its template under the level's canvas and binds the
/// `GameplayScreen` instance and the `GameplayUiRoots`. The services that drive the HUD need the
/// level's ledger and pools, so the level object scope binds them (HudInstaller).
class GameplayUiInstaller : public Engine::ComponentInstaller {
public:
    GameplayUiInstaller() = default;
    GameplayUiInstaller(const GameplayUiInstaller&) = default;

    /// Instantiates the screen once (a second install reuses it). Throws InvalidOperationException
    /// naming this object when the template, its GameplayScreen or the canvas is missing.
    void InstallBindings(Engine::DiContainer& container) override;

    /// The HUD made by the last install; null before.
    GameplayScreen* Screen() const { return _screen; }

    static const Engine::FieldList<GameplayUiInstaller>& Fields();

private:
    Engine::TemplateRef _gameplayScreen;
    Engine::Transform* _canvas = nullptr;
    Engine::Transform* _toastsRoot = nullptr;
    Engine::RectTransform* _uiScreenParent = nullptr;
    Engine::Transform* _arrowsRoot = nullptr;
    Engine::Transform* _uiArrowsRoot = nullptr;
    Engine::Transform* _indicatorsCanvas = nullptr;
    GameplayScreen* _screen = nullptr;
};

} // namespace Tarnvale::Gameplay::Hud
