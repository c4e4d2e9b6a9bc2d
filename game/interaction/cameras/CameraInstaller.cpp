/*
 * Checks the cameras authored on a level's installer, then binds them and the services built on
 * them into the scene container. The checks come before the first Bind, so a missing camera leaves
 * the container as it was.
 */
#include "game/interaction/cameras/CameraInstaller.h"

#include "engine/core/Exceptions.h"
#include "engine/di/DiContainer.h"
#include "engine/reflect/FieldList.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/scene/GameObject.h"
#include "game/interaction/cameras/CameraTargetingService.h"
#include "game/interaction/hits/CompoundBounds.h"
#include "game/presentation/ui/BillboardPresenter.h"

namespace Tarnvale::Gameplay::Interaction {

const Engine::FieldList<CameraInstaller>& CameraInstaller::Fields() {
    using S = CameraInstaller;
    static const Engine::FieldList<S> fields =
        Engine::FieldList<S>("CameraInstaller").Field("_provider", &S::_provider).Field("_cameraBrain", &S::_cameraBrain);
    return fields;
}

void CameraInstaller::InstallBindings(Engine::DiContainer& container) {
    const std::string where = "CameraInstaller on '" + GetGameObject()->Path() + "'";
    if (!_cameraBrain)
        throw Engine::InvalidOperationException(where + " has no _cameraBrain.");
    // Only the brain, the game camera and the player camera are required; the minimap camera and
    // its bounds may be null, and users of the provider must allow for that.
    if (!_provider.GameCamera())
        throw Engine::InvalidOperationException(where + " has no _provider._gameCamera.");
    if (!_provider.PlayerCamera())
        throw Engine::InvalidOperationException(where + " has no _provider._playerCamera.");
    // The container gets a copy, so a later Set on this installer does not change what was bound.
    container.Bind<CameraProvider>().FromInstance(std::make_shared<CameraProvider>(_provider));
    container.Bind<Engine::CameraBrain>().FromComponent(_cameraBrain);
    container.BindInterfacesAndSelfTo<CameraTargetingService>().WithArguments(_provider.PlayerCamera());
    Engine::Camera* gameCamera = _provider.GameCamera();
    // Captures the camera pointer and not `this`, so making the factory does not touch the
    // installer.
    container.Bind<Ui::BillboardPresenterFactory>().FromMethod([gameCamera](Engine::DiContainer&) {
        return std::make_shared<Ui::BillboardPresenterFactory>(gameCamera);
    });
}

} // namespace Tarnvale::Gameplay::Interaction
