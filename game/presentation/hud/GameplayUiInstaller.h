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

/// Where the level's screens go: the HUD's toasts root and the parent of full screens and popups.
/// Bound by GameplayUiInstaller in the level scene's scope; both live with the scene.
struct GameplayUiRoots {
    Engine::Transform* ToastsRoot = nullptr;
    Engine::RectTransform* UiScreenParent = nullptr;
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
    GameplayScreen* _screen = nullptr;
};

} // namespace Tarnvale::Gameplay::Hud
