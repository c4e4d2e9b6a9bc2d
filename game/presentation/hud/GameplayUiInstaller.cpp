/*
 * Builds the level's HUD from a template under the canvas and binds it in the container, together
 * with the transforms that other UI is placed under. The serialized references are checked first,
 * then the HUD is made once and kept, and the roots are filled from authored transforms or from
 * fallbacks. The order matters, because the toasts root can fall back to the HUD's own transform
 * and so needs the screen to exist.
 */
#include "game/presentation/hud/GameplayUiInstaller.h"

#include "engine/core/Exceptions.h"
#include "engine/di/DiContainer.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/hud/GameplayScreen.h"
#include "game/presentation/status/WeaponUpgradeStatusPanel.h"

namespace Tarnvale::Gameplay::Hud {

// The strings are the names under which the members are listed, so renaming a member doesn't
// require changing its string. The list is built on the first call and shared afterwards.
const Engine::FieldList<GameplayUiInstaller>& GameplayUiInstaller::Fields() {
    using S = GameplayUiInstaller;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("GameplayUiInstaller")
                                                   .Field("_gameplayScreen", &S::_gameplayScreen)
                                                   .Field("_canvas", &S::_canvas)
                                                   .Field("_toastsRoot", &S::_toastsRoot)
                                                   .Field("_uiScreenParent", &S::_uiScreenParent)
                                                   .Field("_arrowsRoot", &S::_arrowsRoot)
                                                   .Field("_uiArrowsRoot", &S::_uiArrowsRoot)
                                                   .Field("_indicatorsCanvas", &S::_indicatorsCanvas);
    return fields;
}

void GameplayUiInstaller::InstallBindings(Engine::DiContainer& container) {
    const std::string where = "GameplayUiInstaller on '" + GetGameObject()->Path() + "'";
    // The canvas is checked on each install, not only the first, because the fallbacks below use
    // it even when the screen already exists.
    if (!_canvas)
        throw Engine::InvalidOperationException(where + " has no _canvas for the HUD.");
    if (!_screen) {
        // Both template checks come before the copy is made, so a bad template throws without
        // leaving a half-built HUD under the canvas.
        if (!_gameplayScreen.root)
            throw Engine::InvalidOperationException(where + ": the HUD template '" + _gameplayScreen.name + "' is missing.");
        if (!_gameplayScreen.root->GetComponent<GameplayScreen>())
            throw Engine::InvalidOperationException(where + ": the HUD template '" + _gameplayScreen.name +
                                                    "' has no GameplayScreen on its root.");
        // Made straight under the canvas: the scope installs while the scene's roots are walked, so
        // no new root may be added now. The copy keeps the template's local layout.
        Engine::GameObject* hud = Engine::GameObject::Instantiate(*_gameplayScreen.root, _canvas);
        // Full screens and popups open over the HUD.
        hud->GetTransform()->SetAsFirstSibling();
        // The copy has the component that was just checked on the template's root, so the pointer
        // is used without another null check.
        _screen = hud->GetComponent<GameplayScreen>();
        if (Ui::WeaponUpgradeStatusPanel* panel = _screen->WeaponUpgradeStatusPanel())
            panel->RequireAnimator(where + ": the HUD template '" + _gameplayScreen.name + "'");
    }
    // Binding stands outside the creation block, so a second install binds the same screen in the
    // container it is given.
    container.Bind<GameplayScreen>().FromComponent(_screen);
    auto roots = std::make_shared<GameplayUiRoots>();
    roots->ToastsRoot = _toastsRoot ? _toastsRoot : _screen->GetTransform();
    // The cast gives null when the canvas has a plain transform. That is an error only if no
    // parent was authored, which is why the check follows the fallback.
    roots->UiScreenParent = _uiScreenParent ? _uiScreenParent : dynamic_cast<Engine::RectTransform*>(_canvas);
    if (!roots->UiScreenParent)
        throw Engine::InvalidOperationException(where + " has no _uiScreenParent and its canvas has no RectTransform.");
    // Without authored roots, arrows stand at the scene's top and indicators on the HUD's canvas.
    roots->ArrowsRoot = _arrowsRoot;
    roots->UiArrowsRoot = _uiArrowsRoot ? _uiArrowsRoot : _canvas;
    roots->IndicatorsCanvas = _indicatorsCanvas ? _indicatorsCanvas : _canvas;
    container.Bind<GameplayUiRoots>().FromInstance(roots);
}

} // namespace Tarnvale::Gameplay::Hud
