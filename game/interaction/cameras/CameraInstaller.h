#pragma once

#include "engine/di/ComponentInstaller.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/interaction/cameras/CameraProvider.h"

namespace Engine {
class CameraBrain;
}

namespace Tarnvale::Gameplay::Interaction {

/// Scene scope of a level: binds the level's cameras (the CameraProvider and the game camera's
/// brain), the camera requests (CameraTargetingService over the player camera) and the billboards
/// of world popups (BillboardPresenterFactory over the game camera).
class CameraInstaller : public Engine::ComponentInstaller {
public:
    CameraInstaller() = default;
    CameraInstaller(const CameraInstaller&) = default;

    /// Throws InvalidOperationException naming this object when the brain, the game camera or the
    /// player camera is not set.
    void InstallBindings(Engine::DiContainer& container) override;

    /// Authoring, for levels made by code.
    void Set(const CameraProvider& provider, Engine::CameraBrain* brain) {
        _provider = provider;
        _cameraBrain = brain;
    }

    static const Engine::FieldList<CameraInstaller>& Fields();

private:
    CameraProvider _provider;
    Engine::CameraBrain* _cameraBrain = nullptr;
};

} // namespace Tarnvale::Gameplay::Interaction
