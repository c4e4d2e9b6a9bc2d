/*
 * Makes the task screen while the container is being set up and binds it there. The authored
 * canvas and template are checked first, the template is then instantiated under the canvas, and
 * the copy is kept and bound after its own reference check.
 */
#include "game/progression/screen/TutorialUiInstaller.h"

#include <string>

#include "engine/core/Exceptions.h"
#include "engine/di/DiContainer.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/progression/screen/TutorialScreen.h"

namespace Tarnvale::Gameplay::Tutorial {

const Engine::FieldList<TutorialUiInstaller>& TutorialUiInstaller::Fields() {
    using S = TutorialUiInstaller;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("TutorialUiInstaller")
                                                   .Field("_tutorialScreen", &S::_tutorialScreen)
                                                   .Field("_canvas", &S::_canvas);
    return fields;
}

void TutorialUiInstaller::InstallBindings(Engine::DiContainer& container) {
    const std::string where = "TutorialUiInstaller on '" + GetGameObject()->Path() + "'";
    if (!_canvas)
        throw Engine::InvalidOperationException(where + " has no _canvas for the task screen.");
    if (!_screen) {
        if (!_tutorialScreen.root)
            throw Engine::InvalidOperationException(where + ": the task screen template '" + _tutorialScreen.name +
                                                    "' is missing.");
        // Looked up on the template before anything is made, so a template without the component
        // adds no copy to the scene, and the copy's component can be used below without a null
        // test.
        if (!_tutorialScreen.root->GetComponent<TutorialScreen>())
            throw Engine::InvalidOperationException(where + ": the task screen template '" + _tutorialScreen.name +
                                                    "' has no TutorialScreen on its root.");
        Engine::GameObject* made = Engine::GameObject::Instantiate(*_tutorialScreen.root, _canvas);
        auto* screen = made->GetComponent<TutorialScreen>();
        screen->RequireReferences(where);
        // Stored after the reference check, so a throw there leaves _screen null and a later
        // install does not bind the rejected screen.
        _screen = screen;
    }
    container.Bind<TutorialScreen>().FromComponent(_screen);
}

} // namespace Tarnvale::Gameplay::Tutorial
