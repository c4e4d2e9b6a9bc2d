/*
 * Adds the expeditions module to a level's container through two installers. One binds the
 * expeditions service, handing it the args asset and the objects root set on the installer; the
 * other finds an overlay that already exists in the level's UI and binds that instance instead of
 * creating one. Both list their members by name in a static field list that is built on the first
 * call and shared by every instance of the installer.
 */
#include "game/expeditions/ExpeditionsInstaller.h"

#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/expeditions/ui/ExpeditionTutorialScreen.h"
#include "game/presentation/hud/GameplayUiInstaller.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Expeditions {

const Engine::FieldList<ExpeditionsInstaller>& ExpeditionsInstaller::Fields() {
    static const Engine::FieldList<ExpeditionsInstaller> fields =
        Engine::FieldList<ExpeditionsInstaller>("ExpeditionsInstaller")
            .Field("_objectsRoot", &ExpeditionsInstaller::_objectsRoot)
            .Field("_args", &ExpeditionsInstaller::_args);
    return fields;
}

void ExpeditionsInstaller::InstallBindings(Engine::DiContainer& container) {
    // Checked before anything is bound, so a badly set up level fails here with the object's path,
    // not later when the service is first resolved.
    if (!_args)
        throw Engine::InvalidOperationException("ExpeditionsInstaller on '" + GetGameObject()->Path() + "' has no _args.");
    // The two arguments fill the last two constructor parameters, and the container supplies the
    // other nine. Binding IDisposable as well is what lets the scope reach Dispose, which drops
    // the quit subscription.
    container.Bind<ExpeditionsService, Engine::IDisposable>().To<ExpeditionsService>().WithArguments(_args, _objectsRoot);
}

const Engine::FieldList<ExpeditionUiInstaller>& ExpeditionUiInstaller::Fields() {
    static const Engine::FieldList<ExpeditionUiInstaller> fields =
        Engine::FieldList<ExpeditionUiInstaller>("ExpeditionUiInstaller")
            .Field("_uiScreenParent", &ExpeditionUiInstaller::_uiScreenParent);
    return fields;
}

void ExpeditionUiInstaller::InstallBindings(Engine::DiContainer& container) {
    Engine::Transform* parent = _uiScreenParent;
    // The HUD's parent is only a fallback for an unset field. When the roots are not bound either,
    // parent stays null and the search below is skipped.
    if (!parent)
        if (auto roots = container.TryResolve<Hud::GameplayUiRoots>())
            parent = roots->UiScreenParent;
    auto* overlay = parent ? parent->GetGameObject()->GetComponentInChildren<Ui::ExpeditionTutorialScreen>(true) : nullptr;
    if (!overlay) {
        Engine::Log::Warning("[Expeditions] ExpeditionUiInstaller on '{}': no ExpeditionTutorialScreen in the level's UI",
                             GetGameObject()->Path());
        return;
    }
    container.Bind<Ui::ExpeditionTutorialScreen>().FromComponent(overlay);
}

} // namespace Tarnvale::Gameplay::Expeditions
