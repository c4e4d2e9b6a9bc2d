/*
 * Stores borrowed scene pointers and lists them by name for the reflection layer.
 */
#include "game/interaction/cameras/CameraProvider.h"

#include "engine/reflect/FieldList.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "game/interaction/hits/CompoundBounds.h"

namespace Tarnvale::Gameplay::Interaction {

const Engine::FieldList<CameraProvider>& CameraProvider::Fields() {
    using S = CameraProvider;
    // Built on the first call and shared by all instances, since it holds member pointers and not
    // values. The errors in CameraInstaller spell out two of these names, so a rename must reach
    // them too.
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("CameraProvider")
                                                   .Field("_gameCamera", &S::_gameCamera)
                                                   .Field("_playerCamera", &S::_playerCamera)
                                                   .Field("_minimapCamera", &S::_minimapCamera)
                                                   .Field("_minimapCameraBounds", &S::_minimapCameraBounds);
    return fields;
}

// Null is stored as it comes; the installer rejects a missing game or player camera only when it
// binds.
void CameraProvider::Set(Engine::Camera* gameCamera, Engine::VirtualCamera* playerCamera, Engine::Camera* minimapCamera,
                         CompoundBounds* minimapCameraBounds) {
    _gameCamera = gameCamera;
    _playerCamera = playerCamera;
    _minimapCamera = minimapCamera;
    _minimapCameraBounds = minimapCameraBounds;
}

} // namespace Tarnvale::Gameplay::Interaction
